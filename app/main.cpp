// kelvarix: an observing planner for eclipsing binary stars.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "app/clock.h"
#include "app/command_line.h"
#include "app/kelvara.h"
#include "common/console.h"
#include "common/error.h"

int main(int argc, char** argv) {
    using namespace kelvarix;
    // A closed pipe on standard output is a write error like a full disk,
    // told in one line, not a silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int status = kExitDone;
    std::optional<Options> options = parseCommandLine(argc, argv, std::cout, std::cerr, status);
    if (!options) return status;
    try {
        Console console(std::cin, std::cout);
        SystemClock clock;
        Kelvara planner(console, clock, *options);
        if (std::holds_alternative<std::monostate>(options->command)) planner.Menu();
        else planner.Run(options->command);
        // The planner owns the whole catalogue; with a million stars its
        // destruction, millions of small blocks handed back one by one, would
        // add a noticeable pause at the end. The system takes the memory back
        // at once: flush what was written and leave without destructors.
        console.flush();  // a lost report is a failure, not a success
        std::fflush(nullptr);
        std::_Exit(0);
    } catch (const Error& e) {
        std::cout.flush();
        std::cerr << "kelvarix: " << forTerminal(e.what()) << std::endl;
        return 1;
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "kelvarix: out of memory" << std::endl;
        return 1;
    } catch (const std::exception& e) {
        // A fault of the program itself; still one line and status 1, never
        // the C++ run time's abort.
        std::cout.flush();
        std::cerr << "kelvarix: internal error: " << forTerminal(e.what()) << std::endl;
        return 1;
    }
}
