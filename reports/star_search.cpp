#include "reports/star_search.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include <sys/types.h>

#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "common/numeric.h"
#include "common/parallel.h"
#include "common/text.h"
#include "reports/report_output.h"
#include "reports/report_prompts.h"

namespace kelvarix {
namespace {

std::string clockTime(const DateTime& d) { return fmt::format("{:02d}:{:02d}", d.hour, d.minute); }

std::string refusalLine(std::string_view name, const std::string& reason) {
    return fmt::format("Star \"{}\" cannot be searched: {}", name, reason);
}

// Reasons the loop over candidates could not end or could not be computed.
std::string checkSearch(const Star& star, const SearchLimits& limits) {
    if (!std::isfinite(star.p) || star.p <= 0)
        return fmt::format("its period ({:g} days) is not a positive number", Num{star.p});
    if (!std::isfinite(limits.maxTime))
        return fmt::format("the search interval ({:g} days) is not a finite number", Num{limits.maxTime});
    if (std::isnan(limits.minAlt)) return "the minimal altitude is not a number";
    if (std::isnan(limits.maxSun)) return "the maximal Sun altitude is not a number";
    return {};
}

// The three instants of the span to observe around the minimum at jd: the
// eclipse's start, middle and end, or those of the part chosen.
struct Eclipse {
    double at[3];
};
Eclipse eclipseAround(double jd, const Star& star, const Cover& cover) {
    double half = star.dur / 2.0 * star.p;
    switch (cover.part) {
        case Cover::Part::ingress: return {{jd - half, jd - half / 2.0, jd}};
        case Cover::Part::egress: return {{jd, jd + half / 2.0, jd + half}};
        case Cover::Part::minimum: return {{jd - cover.hours / 24.0, jd, jd + cover.hours / 24.0}};
        case Cover::Part::full: break;
    }
    return {{jd - half, jd, jd + half}};
}

// Tests the candidate; fills the altitudes of `minimum` when it is accepted.
bool observable(const Eclipse& eclipse, const Star& star, SearchSky& sky, const SearchLimits& limits,
                ObservableMinimum& minimum) {
    for (int i = 0; i < 3; ++i) {
        double starAlt = roundHalfEven(sky.starAltitude(star, eclipse.at[i]));
        if (starAlt < limits.minAlt) return false;
        double sunAlt = sky.sunAltitude(eclipse.at[i]);
        if (sunAlt > limits.maxSun) return false;
        minimum.starAlt[i] = starAlt;
        minimum.sunAlt[i] = roundHalfEven(sunAlt);
    }
    return true;
}


// One star's search and its output: the output device is asked after the
// search, and a refusal or an unknown name is followed by the pause.
void searchAndReport(Console& console, const std::optional<Star>& star, SearchSky& sky, const NightWindow& night,
                     const std::string& name, const SearchLimits& limits) {
    if (!star) {
        console.line("Star \"" + name + "\" not found in catalog!");
        console.pause();
        return;
    }
    // The lines go to a temporary file as they are found, so that a search
    // for millions of minima holds none of them in memory.
    Spool lines;
    try {
        const long long found = searchStar(*star, night.jd0, limits, sky,
                                           [&](const ObservableMinimum& m) { lines.append(searchLine(m)); });
        if (found == 0) lines.append(renderSearch({}));
    } catch (const Error& refusal) {
        console.line(refusal.what());
        console.pause();
        return;
    }
    if (console.ask("Output device: file (f) / screen (s) ") == "f")
        saveReport(console, starSearchPath(name), lines);
    else
        showReport(console, lines);
}

// The all-stars search runs a batch of stars on all cores while the batch
// before it is told in catalogue order: the batches bound what waits in
// memory for its turn. Each report file is written on the core that
// searched its star and only put in place in its turn (StagedFile), as that
// step, one file after another, is the run's part that no core can share.
// The first batch is small so that the telling starts soon; the batches
// then double up to kSearchBatch, big enough that the cores seldom wait for
// the last searches of a batch.
constexpr std::size_t kFirstSearchBatch = 256;
constexpr std::size_t kSearchBatch = 2048;
// Stars per task: a search takes from microseconds (a star that never rises
// high enough is passed over) to milliseconds, so tasks stay small.
constexpr std::size_t kSearchesPerTask = 16;
// Report bytes a task keeps in memory, the rest going to a temporary file: a
// batch holds at most 16 MiB of reports however many minima are asked for,
// and the default twenty lines a star (2.3 KB) never leave the memory.
constexpr std::size_t kHeldPerTask = 128 * 1024;

// The reports of one task's stars, one after another, from byte 0: the
// older part in a temporary file once the whole passes kHeldPerTask, the
// rest in memory.
class ReportStream {
public:
    ReportStream() = default;
    ~ReportStream() {
        if (file_) std::fclose(file_);
    }
    ReportStream(const ReportStream&) = delete;
    ReportStream& operator=(const ReportStream&) = delete;

    std::uint64_t size() const { return spilled_ + held_.size(); }
    // True once the temporary file has failed (append threw that Error).
    bool broken() const { return broken_; }

    void append(std::string_view text) {
        held_ += text;
        if (held_.size() > kHeldPerTask) spill();
    }

    // The bytes [begin, end) staged as the report at path, when they are
    // all in memory; a longer report is written in its turn by save.
    StagedFile stage(const std::string& path, std::uint64_t begin, std::uint64_t end) const {
        if (begin < spilled_) return {};
        return StagedFile::stage(kReportDirectory, path,
                                 std::string_view(held_).substr(begin - spilled_, end - begin));
    }

    // Saves the bytes [begin, end) as the report at path.
    void save(Console& console, const std::string& path, std::uint64_t begin, std::uint64_t end) {
        if (begin >= spilled_) {
            saveReport(console, path, held_.substr(begin - spilled_, end - begin));
            return;
        }
        // A long report is passed on in pieces, as the interactive search does.
        Spool report;
        if (std::fflush(file_) != 0 || fseeko(file_, static_cast<off_t>(begin), SEEK_SET) != 0)
            fail("cannot read a temporary file: ");
        char buffer[1 << 16];
        const std::uint64_t inFile = std::min(end, spilled_);
        for (std::uint64_t at = begin; at < inFile;) {
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, inFile - at));
            if (std::fread(buffer, 1, want, file_) != want) {
                if (!std::ferror(file_)) errno = EIO;  // cut short under it
                fail("cannot read a temporary file: ");
            }
            report.append({buffer, want});
            at += want;
        }
        if (end > spilled_) report.append(std::string_view(held_).substr(0, end - spilled_));
        saveReport(console, path, report);
    }

private:
    void spill() {
        if (!file_ && !(file_ = std::tmpfile())) fail("cannot make a temporary file: ");
        if (std::fwrite(held_.data(), 1, held_.size(), file_) != held_.size())
            fail("cannot write a temporary file: ");
        spilled_ += held_.size();
        held_.clear();
    }
    [[noreturn]] void fail(const char* what) {
        const int error = errno;
        broken_ = true;
        throw Error(what + std::string(std::strerror(error)));
    }

    std::string held_;
    std::FILE* file_ = nullptr;
    std::uint64_t spilled_ = 0;  // bytes in the file
    bool broken_ = false;
};

// Skies lent to one task at a time. A sky keeps values for reuse (the
// precise sky the Sun's altitudes of the days searched), so the tasks that
// borrow it in turn reuse them as one search after another would; a fresh
// sky for every task would compute them again and again.
class SkyPool {
public:
    explicit SkyPool(const Astronomy& astronomy) : astronomy_(astronomy) {}

    std::unique_ptr<SearchSky> borrow() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                std::unique_ptr<SearchSky> sky = std::move(free_.back());
                free_.pop_back();
                return sky;
            }
        }
        return astronomy_.searchSky();
    }

    // A sky that cannot be kept is dropped: another is made when needed.
    void giveBack(std::unique_ptr<SearchSky> sky) noexcept {
        try {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(sky));
        } catch (...) {
        }
    }

private:
    const Astronomy& astronomy_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SearchSky>> free_;
};

// One star's search in the all-stars mode, kept until its turn comes.
template <class Found>
struct Outcome {
    std::string refusal;         // the line told instead of the star's output
    std::exception_ptr failure;  // what ends the run at this star
    Found found;
};

// The searches of a batch of stars: outcomes[i] is that of star first + i,
// searched by task i / kSearchesPerTask, whose own state is tasks[that].
template <class Found, class Task>
struct Batch {
    std::size_t first = 0;
    std::vector<Outcome<Found>> outcomes;
    std::unique_ptr<Task[]> tasks;
};

// The all-stars search's frame. For each batch of the catalogue, on all
// cores: search(task, entry, sky, outcome) for every star, on the first
// catalogue entry of the star's name, with a sky lent to its task alone; an
// Error it throws is a failure, so search records refusals itself. Then on
// this thread, in catalogue order: the refusal told or tell(task, listed
// star, outcome), and the first star whose search threw ends the run with
// its exception.
template <class Found, class Task>
void searchEveryStar(Console& console, StarList stars, const Astronomy& astronomy,
                     const std::function<void(Task&, const Star&, SearchSky&, Outcome<Found>&)>& search,
                     const std::function<void(Task&, const Star&, Outcome<Found>&)>& tell) {
    // Each star by its name, so a name listed twice searches its first entry
    // each time. The first entry of every name is looked up once, not by a
    // scan of the catalogue per star.
    std::unordered_map<std::string_view, std::size_t> firstByName;
    firstByName.reserve(stars.size());
    for (std::size_t i = 0; i < stars.size(); ++i) firstByName.emplace(stars.name(i), i);
    const auto& entries = firstByName;  // read by all tasks at once
    SkyPool skies(astronomy);

    auto searchBatch = [&](std::size_t first, std::size_t size) {
        auto batch = std::make_unique<Batch<Found, Task>>();
        batch->first = first;
        batch->outcomes.resize(size);
        const std::size_t tasks = (size + kSearchesPerTask - 1) / kSearchesPerTask;
        batch->tasks = std::make_unique<Task[]>(tasks);
        forEachInOrder(tasks, 1, [&](std::size_t firstTask, std::size_t lastTask) {
            for (std::size_t task = firstTask; task < lastTask; ++task) {
                const std::size_t last = std::min(size, (task + 1) * kSearchesPerTask);
                std::unique_ptr<SearchSky> sky;
                for (std::size_t i = task * kSearchesPerTask; i < last; ++i) {
                    Outcome<Found>& outcome = batch->outcomes[i];
                    try {
                        if (!sky) sky = skies.borrow();
                        search(batch->tasks[task], stars[entries.at(stars.name(first + i))], *sky, outcome);
                    } catch (...) {
                        // The run ends when this star's turn comes, so the
                        // task's later stars would never be told.
                        outcome.failure = std::current_exception();
                        break;
                    }
                }
                if (sky) skies.giveBack(std::move(sky));
            }
        });
        return batch;
    };
    auto tellBatch = [&](Batch<Found, Task>& batch) {
        for (std::size_t i = 0; i < batch.outcomes.size(); ++i) {
            Outcome<Found>& outcome = batch.outcomes[i];
            if (outcome.failure) std::rethrow_exception(outcome.failure);
            if (!outcome.refusal.empty()) console.line(outcome.refusal);
            else tell(batch.tasks[i / kSearchesPerTask], stars[batch.first + i], outcome);
        }
    };

    std::size_t size = std::min(kFirstSearchBatch, stars.size());
    std::unique_ptr<Batch<Found, Task>> batch = searchBatch(0, size);
    for (std::size_t next = size; batch; next += size) {
        // The next batch is searched while this one is told. A failure told
        // waits for that search to end (the future's destructor does). The
        // last batches shrink to about half of what is left each, as no
        // search overlaps the telling of the very last one.
        const std::size_t left = stars.size() - next;
        size = std::min({2 * size, kSearchBatch, left, std::max(kFirstSearchBatch, left / 2)});
        std::future<std::unique_ptr<Batch<Found, Task>>> searching;
        if (size > 0) {
            try {
                searching = std::async(std::launch::async, searchBatch, next, size);
            } catch (const std::system_error&) {
                // No thread to be had: the batch is searched after the telling.
            }
        }
        tellBatch(*batch);
        if (searching.valid()) batch = searching.get();
        else batch = size > 0 ? searchBatch(next, size) : nullptr;
    }
}

// A star's report: where it lies in its task's ReportStream, and its file,
// written ahead when that could be done.
struct StarReport {
    std::uint64_t begin = 0, end = 0;
    std::string path;
    StagedFile file;
};

}  // namespace

std::string searchLine(const ObservableMinimum& m) {
    return fmt::format("{:.5f}       {:02d}.{:02d}.{}    {} - {} - {}        {}    "
                       "{:2d} - {:2d} - {:2d} deg        Sun: {:3d} - {:3d} - {:3d} deg\n",
                       Num{m.jd}, m.middle.day, m.middle.month, m.middle.year, clockTime(m.start),
                       clockTime(m.middle), clockTime(m.end), m.kind == MinimumKind::secondary ? 'S' : 'P',
                       Num{m.starAlt[0]}, Num{m.starAlt[1]}, Num{m.starAlt[2]}, Num{m.sunAlt[0]},
                       Num{m.sunAlt[1]}, Num{m.sunAlt[2]});
}

bool isSecondary(double jd, double t0, double p) {
    double phase = rem(jd - t0, p) / p;
    return roundHalfEven(phase * 100.0) == 50.0;
}

long long searchStar(const Star& star, double jd0, const SearchLimits& limits, SearchSky& sky,
                     const std::function<void(const ObservableMinimum&)>& onFound) {
    if (std::string reason = checkSearch(star, limits); !reason.empty())
        throw Error(refusalLine(star.name, reason));
    sky.beginSearch();

    // The minimum, primary or secondary, nearest to jd0.
    double jd = star.t0 + roundHalfEven(2.0 * (jd0 - star.t0) / star.p) / 2.0 * star.p;
    if (!std::isfinite(jd) || jd + star.p / 2.0 == jd)
        throw Error(refusalLine(star.name, fmt::format("its period ({:g} days) is too short to step "
                                                       "from minimum to minimum at these dates",
                                                       Num{star.p})));
    const double last = jd0 + limits.maxTime;

    long long found = 0;
    long long examined = 0;
    while (found < limits.n) {
        if (examined == kMaxCandidates)
            throw Error(refusalLine(star.name, fmt::format("the search examined {} minima, up to JD {:.5f}, "
                                                           "and found {} observable without finishing; "
                                                           "shorten the search interval",
                                                           kMaxCandidates, Num{jd}, found)));
        ++examined;
        const Eclipse rough = eclipseAround(jd, star, limits.cover);
        if (!sky.mayPass(star, rough.at, limits.minAlt, limits.maxSun)) {
            jd += star.p / 2.0;
            if (jd > last) break;
            continue;
        }
        const double seen = sky.observed(star, jd);
        sky.candidate(seen);
        Eclipse eclipse = eclipseAround(seen, star, limits.cover);
        ObservableMinimum minimum;
        if (observable(eclipse, star, sky, limits, minimum)) {
            minimum.jd = seen;
            for (int i = 0; i < 3; ++i) minimum.at[i] = eclipse.at[i];
            try {
                minimum.start = jd2date(eclipse.at[0]);
                minimum.middle = jd2date(eclipse.at[1]);
                minimum.end = jd2date(eclipse.at[2]);
            } catch (const Error&) {
                // Only absurd elements or intervals walk off the calendar.
                throw Error(refusalLine(star.name, fmt::format("its eclipse at JD {:.12g} falls outside "
                                                               "the years 1 to 9999", Num{seen})));
            }
            minimum.kind = isSecondary(jd, star.t0, star.p) ? MinimumKind::secondary : MinimumKind::primary;
            onFound(minimum);
            ++found;
        }
        jd += star.p / 2.0;
        if (jd > last) break;
    }
    return found;
}

std::vector<ObservableMinimum> searchStar(const Star& star, double jd0, const SearchLimits& limits,
                                          SearchSky& sky) {
    std::vector<ObservableMinimum> found;
    searchStar(star, jd0, limits, sky, [&](const ObservableMinimum& m) { found.push_back(m); });
    return found;
}

std::string renderSearch(const std::vector<ObservableMinimum>& found) {
    if (found.empty()) return "Nothing found!";
    std::string report;
    for (const ObservableMinimum& minimum : found) report += searchLine(minimum);
    return report;
}

std::optional<Star> findStar(StarList stars, std::string_view name) {
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars.name(i) == name) return stars[i];
    return std::nullopt;
}

std::string starSearchPath(std::string_view name) {
    // Percent-encoding is reversible, so names that differ give files that
    // differ ("A/B" and "A_B" once both wrote obs_A_B.lst).
    return std::string(kReportDirectory) + "/obs_" + fileNamePart(name) + ".lst";
}

void saveEveryStarSearch(Console& console, const Astronomy& astronomy, StarList stars, double jd0,
                         const SearchLimits& limits) {
    searchEveryStar<StarReport, ReportStream>(
        console, stars, astronomy,
        [&](ReportStream& stream, const Star& star, SearchSky& sky, Outcome<StarReport>& outcome) {
            StarReport& report = outcome.found;
            report.begin = stream.size();
            try {
                const long long found = searchStar(star, jd0, limits, sky, [&](const ObservableMinimum& m) {
                    stream.append(searchLine(m));
                });
                if (found == 0) stream.append(renderSearch({}));
            } catch (const Error& refusal) {
                if (stream.broken()) throw;  // the temporary file's failure, not the star's
                // Lines found before the refusal stay in the stream, unused.
                outcome.refusal = refusal.what();
                return;
            }
            report.end = stream.size();
            // The entry searched bears the listed star's name.
            report.path = starSearchPath(star.name);
            report.file = stream.stage(report.path, report.begin, report.end);
        },
        [&](ReportStream& stream, const Star&, Outcome<StarReport>& outcome) {
            StarReport& report = outcome.found;
            if (report.file.place()) tellSaved(console, report.path);
            else stream.save(console, report.path, report.begin, report.end);
        });
}

std::vector<MinimumDetails> describeEveryStarSearch(
    Console& console, const Astronomy& astronomy, StarList stars, double jd0, const SearchLimits& limits,
    const std::function<MinimumDetails(const Star&, const ObservableMinimum&)>& describe) {
    using Described = std::vector<MinimumDetails>;
    struct NoTaskState {};
    Described details;
    searchEveryStar<Described, NoTaskState>(
        console, stars, astronomy,
        [&](NoTaskState&, const Star& star, SearchSky& sky, Outcome<Described>& outcome) {
            std::vector<ObservableMinimum> found;
            try {
                found = searchStar(star, jd0, limits, sky);
            } catch (const Error& refusal) {
                outcome.refusal = refusal.what();
                return;
            }
            outcome.found.reserve(found.size());
            for (const ObservableMinimum& m : found) outcome.found.push_back(describe(star, m));
        },
        [&](NoTaskState&, const Star&, Outcome<Described>& outcome) {
            details.insert(details.end(), std::make_move_iterator(outcome.found.begin()),
                           std::make_move_iterator(outcome.found.end()));
        });
    return details;
}

void runStarSearch(Console& console, const Astronomy& astronomy, StarList stars, const NightWindow& night) {
    std::string name = console.ask("Select star (* = all): ");
    SearchLimits limits;
    limits.minAlt = askNumber(console, "Minimal altitude (20 deg.) ", 20.0);
    limits.maxSun = askNumber(console, "Maximal Sun altitude (-10 deg.) ", -10.0);
    limits.maxTime = askNumber(console, "Maximum search interval (365 days) ", 365.0);
    limits.n = askWhole(console, "Number of observations (20) ", 20);

    if (name == "*") {
        saveEveryStarSearch(console, astronomy, stars, night.jd0, limits);
        return;
    }
    searchAndReport(console, findStar(stars, name), *astronomy.searchSky(), night, name, limits);
}

}  // namespace kelvarix
