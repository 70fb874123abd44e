#pragma once
// Texts of the menu and the date dialogue around the reports, for the
// end-to-end tests of the real program.
#include <ctime>
#include <string>

namespace kelvarix::testing {

inline const std::string kMenu =
    "KELVARA - observing planner for eclipsing binaries\n"
    "**********************\n"
    "1. Plot observable minima\n"
    "2. List of observable minima for given night\n"
    "3. List of observable minima of given star\n"
    "4. Print informations\n"
    "5. end\n"
    "\n"
    "Action: \n";

inline const std::string kStars(46, '*');
inline const std::string kPause = "Press any key...";

// The first date prompt shows today's local date.
inline std::string todayPrompt() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return "Today (" + std::to_string(t.tm_mday) + "." + std::to_string(t.tm_mon + 1) + "." +
           std::to_string(t.tm_year + 1900) + ") [y/n] ";
}

// The input that picks menu entry `entry` for the typed date.
inline std::string onDate(const std::string& entry, const std::string& date) {
    return entry + "\nn\ny\n" + date + "\n";
}

// What the menu and the date dialogue print before the action starts.
inline std::string dateDialogue() {
    return kMenu + todayPrompt() + "Set another day (yesterday - s, tomorrow - t) [y/n/s/t] " +
           "Add day (d.m.y) \n";
}

}  // namespace kelvarix::testing
