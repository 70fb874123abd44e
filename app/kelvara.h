#pragma once
// The planner: owns the site, the catalogue and the run's astronomy, runs
// the menu or one command, and hands each action the night it asks for.
#include <memory>
#include <optional>
#include <string>

#include "app/clock.h"
#include "app/options.h"
#include "astro/observatory.h"
#include "catalogue/catalogue.h"
#include "common/console.h"
#include "night/astronomy.h"
#include "night/night_window.h"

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

private:
    // The date dialogue for the action `volba` (1 to 4), then the action.
    void SetDate(int volba);
    // The night of a typed date, or the one beginning on the evening of the
    // local date moved by `shift` days.
    NightWindow JulDat(const std::optional<DateTime>& date = std::nullopt, int shift = 0) const;
    // The night beginning on the evening of a command's DATE.
    NightWindow nightOf(const std::string& date) const;
    void runAction(int volba, const NightWindow& night);

    // The actions of the menu, each for the night it is given.
    void Graph(const NightWindow& night);
    void List(const NightWindow& night);
    void Obs(const NightWindow& night);
    void PrintInfo(const NightWindow& night, bool menu = true);

    // The commands of Run.
    void runInfo(const InfoCommand& command);
    void runNight(const NightCommand& command);
    void runSearch(const SearchCommand& command);
    void runChart(const ChartCommand& command);

    Observatory obs{};
    double night = 0;         // length of the night window, hours
    bool dark = false;        // dark colour scheme of the chart
    Catalogue stars;          // in file order, read once
    std::unique_ptr<Astronomy> astronomy_;

    Console& console_;
    const Clock& clock_;
};

}  // namespace kelvarix
