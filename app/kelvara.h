#pragma once
// The planner: owns the site, the catalogue and the night, runs the menu and
// hands each action the data it reads.
#include <optional>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/options.h"
#include "catalogue/ephemeris.h"
#include "catalogue/night_window.h"
#include "catalogue/observatory.h"
#include "catalogue/star.h"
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

    Observatory obs{};
    double night = 0;         // length of the night window, hours
    bool dark = false;        // dark colour scheme of the chart
    std::string cat;          // catalogue path
    std::vector<Star> stars;  // in file order, read once
    Options options_;

    NightWindow win;  // jd0, jd_night0, jd_night, jd, jd_sun, sid0
    std::optional<SunRecord> sun;
    std::optional<MoonRecord> moon;

    Console& console_;
    const Clock& clock_;
};

}  // namespace kelvarix
