// kelvarix: an observing planner for eclipsing binary stars.
#include <iostream>
#include <optional>
#include <string>

#include "app/clock.h"
#include "app/kelvara.h"
#include "common/console.h"
#include "common/error.h"

int main(int argc, char** argv) {
    using namespace kelvarix;
    std::optional<std::string> catalogue;
    if (argc > 1) catalogue = argv[1];  // further arguments are ignored
    try {
        Console console(std::cin, std::cout);
        SystemClock clock;
        Kelvara planner(console, clock, catalogue);
        planner.Menu();
    } catch (const Error& e) {
        std::cout.flush();
        std::cerr << "kelvarix: " << e.what() << std::endl;
        return 1;
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "kelvarix: out of memory" << std::endl;
        return 1;
    }
    return 0;
}
