#pragma once
// The planner: owns the site, the catalogue and the night, runs the menu and
// hands each action the data it reads.
#include <optional>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/options.h"
#include "night/ephemeris.h"
#include "night/night_window.h"
#include "astro/observatory.h"
#include "catalogue/star.h"
#include "night/star_night.h"
#include "common/console.h"

namespace kelvarix {

class Kelvara {
public:
    // Reads the configuration (options.config, "conf.dat" by default) and
    // loads the catalogue (the command line's, line 6's or "katalog.dat").
    // Throws Error.
    Kelvara(Console& console, const Clock& clock, const Options& options);

    // The main menu; returns when the user chooses "5".
    void Menu();

    // Runs the one report a command asks for, without the menu and without
    // prompts. Throws Error as the menu's actions do.
    void Run(const Command& command);

    // The date dialogue for the action `volba` (1 to 4).
    void SetDate(int volba = 1);

    // Fixes the night from a typed date, or the night beginning on the evening
    // of the local date moved by `shift` days.
    void JulDat(const std::optional<DateTime>& date = std::nullopt, int shift = 0);

    void LoadKat();
    // The night's Sun and Moon records. Each action computes the stars'
    // results it needs itself.
    void Calculate();
    void Sun();
    void Moon();

    // The actions of the menu.
    void Graph();
    void List();
    void Obs();
    void PrintInfo(bool menu = true);

private:
    void runAction(int volba);

    // The commands of Run.
    void runInfo(const InfoCommand& command);
    void runNight(const NightCommand& command);
    void runSearch(const SearchCommand& command);
    void runChart(const ChartCommand& command);
    // The night beginning on the evening of a command's DATE.
    void setNight(const std::string& date);
    // The chart's page computation for this run's astronomy.
    StarNightsOf starNightsOf() const;

    Observatory obs{};
    double night = 0;         // length of the night window, hours
    bool dark = false;        // dark colour scheme of the chart
    std::string cat;          // catalogue path
    Catalogue stars;  // in file order, read once
    Options options_;

    NightWindow win;  // jd0, jd_night0, jd_night, jd, jd_sun, sid0
    std::optional<SunRecord> sun;
    std::optional<MoonRecord> moon;

    Console& console_;
    const Clock& clock_;
};

}  // namespace kelvarix
