#include "app/kelvara.h"

#include <algorithm>

#include "app/config.h"
#include "app/date_input.h"
#include "catalogue/catalogue_reader.h"
#include "night/night_window.h"
#include "night/precise_night.h"
#include "night/star_night.h"
#include "common/files.h"
#include "common/text.h"
#ifdef KELVARIX_HAS_CHART
#include "app/chart_loader.h"
#endif
#include "reports/night_info.h"
#include "reports/night_list.h"
#include "reports/star_search.h"

namespace kelvarix {

Kelvara::Kelvara(Console& console, const Clock& clock, const Options& options)
    : options_(options), console_(console), clock_(clock) {
    Config config = readConfig(readWholeFile(options.config), options.catalogue, options.config);
    obs = config.obs;
    night = config.night;
    dark = config.dark;
    cat = config.cat;
    LoadKat();
}

void Kelvara::LoadKat() {
    CatalogueOptions reading;
    reading.epochDeclarations = options_.precise;
    reading.defaultEpochs = options_.epochs;
    stars = loadCatalogue(cat, reading);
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
        if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4') SetDate(answer[0] - '0');
    }
}

void Kelvara::SetDate(int volba) {
    DateTime today = clock_.localToday();
    std::string prompt = "Today (" + std::to_string(today.day) + "." + std::to_string(today.month) + "." +
                         std::to_string(today.year) + ") [y/n] ";
    std::string first = console_.ask(prompt);
    if (first.empty() || trim(first) == "y") {
        console_.line();
        JulDat();
        runAction(volba);
        return;
    }
    std::string second(trim(console_.ask("Set another day (yesterday - s, tomorrow - t) [y/n/s/t] ")));
    if (second == "y") {
        DateTime date = parseTypedDate(console_.ask("Add day (d.m.y) "));
        console_.line();
        JulDat(date);
    } else if (second == "s" || second == "t") {
        console_.line();
        JulDat(std::nullopt, second == "s" ? -1 : +1);
    } else {
        console_.line();
        return;
    }
    runAction(volba);
}

void Kelvara::JulDat(const std::optional<DateTime>& date, int shift) {
    double jd0 = date ? date2jd(*date) : todayInstant(clock_.utcNow(), clock_.localToday(), shift);
    win = makeNightWindow(jd0, obs.lon, night);
}

void Kelvara::runAction(int volba) {
    switch (volba) {
        case 1: Graph(); break;
        case 2: List(); break;
        case 3: Obs(); break;
        case 4: PrintInfo(); break;
        default: break;
    }
}

void Kelvara::Calculate() {
    Sun();
    Moon();
}

void Kelvara::Sun() { sun = options_.precise ? computePreciseSun(win, obs) : computeSun(win, obs); }

void Kelvara::Moon() { moon = options_.precise ? computePreciseMoon(win, obs) : computeMoon(win, obs); }

void Kelvara::Graph() {
    // Every star's minima are checked now, so a fault in the catalogue (a
    // period of 0) ends the program before the window opens; each page's
    // tracks, minima and eclipses are computed as the chart shows it.
    checkMinima(stars);
    PrintInfo(false);
#ifdef KELVARIX_HAS_CHART
    chartModule().show(console_, stars, win, *sun, *moon, dark, starNightsOf());
#else
    console_.line("This build of kelvarix has no chart window.");
#endif
}

StarNightsOf Kelvara::starNightsOf() const {
    if (options_.precise) {
        return [sky = makePreciseNightSky(win, obs)](StarList page) {
            std::vector<StarNight> nights;
            for (const Star& star : page) nights.push_back(computePreciseStarNight(star, sky));
            return nights;
        };
    }
    return [sky = makeNightSky(win, obs)](StarList page) { return computeStarNights(page, sky); };
}

void Kelvara::List() {
    Calculate();
    runNightList(console_, stars, obs, win, *sun, options_.precise);
}

void Kelvara::Obs() { runStarSearch(console_, stars, obs, win, options_.precise); }

void Kelvara::PrintInfo(bool menu) {
    Calculate();
    printNightInfo(console_, obs, win, *sun, *moon);
    if (menu) console_.pause();
}

}  // namespace kelvarix
