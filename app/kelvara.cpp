/*
 * Sets up the planner and runs its interactive menu. The constructor reads the settings first,
 * because they give the catalogue's path and the site that the astronomy is built for. Menu then
 * passes the chosen number to SetDate, which settles the date, has JulDat make the night window
 * and lets runAction start the action. The actions share the site, the stars and the astronomy set
 * up at the start. Errors are not caught here, so a mistyped date leaves the menu altogether.
 */
#include "app/kelvara.h"

#include "app/astronomy_choice.h"
#include "app/config.h"
#include "app/date_input.h"
#include "catalogue/catalogue_reader.h"
#include "common/files.h"
#include "common/text.h"
#include "night/star_night.h"
#ifdef KELVARIX_HAS_CHART
#include "app/chart_loader.h"
#endif
#include "reports/night_info.h"
#include "reports/night_list.h"
#include "reports/star_search.h"

namespace kelvarix {
namespace {

Catalogue LoadKat(const std::string& path, const Options& options) {
    CatalogueOptions reading;
    // epochDeclarations follows --precise, while the default epoch system is passed on in both
    // modes.
    reading.epochDeclarations = options.precise;
    reading.defaultEpochs = options.epochs;
    return loadCatalogue(path, reading);
}

}  // namespace

Kelvara::Kelvara(Console& console, const Clock& clock, const Options& options)
    : console_(console), clock_(clock) {
    // options.config serves twice, as the path to read and as the name that the error messages
    // give.
    const Config config = readConfig(readWholeFile(options.config), options.catalogue, options.config);
    obs = config.obs;
    night = config.night;
    dark = config.dark;
    stars = LoadKat(config.cat, options);
    astronomy_ = chooseAstronomy(options, obs);
}

void Kelvara::Menu() {
    for (;;) {
        console_.line("KELVARA - observing planner for eclipsing binaries");
        console_.line("**********************");
        console_.line("1. Plot observable minima");
        console_.line("2. List of observable minima for given night");
        console_.line("3. List of observable minima of given star");
        console_.line("4. Print informations");
        console_.line("5. end");
        console_.line();
        std::string answer(trim(console_.ask("Action: ")));
        console_.line();
        if (answer == "5") return;
        // A single digit becomes the action's number, '3' - '0' being 3. After any other answer
        // the menu is simply shown again.
        if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4') SetDate(answer[0] - '0');
    }
}

void Kelvara::SetDate(int volba) {
    DateTime today = clock_.localToday();
    std::string prompt = "Today (" + std::to_string(today.day) + "." + std::to_string(today.month) + "." +
                         std::to_string(today.year) + ") [y/n] ";
    std::string first = console_.ask(prompt);
    // An empty answer counts as yes. It is tested before trimming, so an answer of blanks alone
    // leads on to the second question.
    if (first.empty() || trim(first) == "y") {
        console_.line();
        runAction(volba, JulDat());
        return;
    }
    // An answer other than y, s or t, "n" included, returns to the menu without running the
    // action.
    std::string second(trim(console_.ask("Set another day (yesterday - s, tomorrow - t) [y/n/s/t] ")));
    if (second == "y") {
        DateTime date = parseTypedDate(console_.ask("Add day (d.m.y) "));
        console_.line();
        runAction(volba, JulDat(date));
    } else if (second == "s" || second == "t") {
        console_.line();
        runAction(volba, JulDat(std::nullopt, second == "s" ? -1 : +1));
    } else {
        console_.line();
    }
}

// The shift counts only when no date is given; a typed date already names its evening.
NightWindow Kelvara::JulDat(const std::optional<DateTime>& date, int shift) const {
    double jd0 = date ? date2jd(*date) : todayInstant(clock_.utcNow(), clock_.localToday(), shift);
    return makeNightWindow(jd0, obs.lon, night);
}

void Kelvara::runAction(int volba, const NightWindow& window) {
    switch (volba) {
        case 1: Graph(window); break;
        case 2: List(window); break;
        case 3: Obs(window); break;
        case 4: PrintInfo(window); break;
        default: break;
    }
}

void Kelvara::Graph(const NightWindow& window) {
    // Every star's minima are checked now, so a fault in the catalogue (a
    // period of 0) ends the program before the window opens; each page's
    // tracks, minima and eclipses are computed as the chart shows it.
    checkMinima(stars);
    // Computed once and used twice, for the printed block and for the chart, so both show the same
    // values.
    const SunRecord sun = astronomy_->sun(window);
    const MoonRecord moon = astronomy_->moon(window);
    printNightInfo(console_, obs, window, sun, moon);
#ifdef KELVARIX_HAS_CHART
    // The module is loaded at its first use, so the other actions work even where it cannot be
    // found.
    chartModule().show(console_, stars, window, sun, moon, dark, astronomy_->starNights(window));
#else
    console_.line("This build of kelvarix has no chart window.");
#endif
}

void Kelvara::List(const NightWindow& window) {
    runNightList(console_, *astronomy_, stars, window, astronomy_->sun(window));
}

void Kelvara::Obs(const NightWindow& window) { runStarSearch(console_, *astronomy_, stars, window); }

void Kelvara::PrintInfo(const NightWindow& window, bool menu) {
    printNightInfo(console_, obs, window, astronomy_->sun(window), astronomy_->moon(window));
    // runInfo passes false here, so that a command ends without waiting for the user.
    if (menu) console_.pause();
}

}  // namespace kelvarix
