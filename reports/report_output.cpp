#include "reports/report_output.h"

#include "common/files.h"

namespace kelvarix {

std::string framedReport(const std::string& report) {
    return kFrameLine + "\n" + report + "\n" + kFrameLine + "\n\n";
}

void showReport(Console& console, const std::string& report) {
    console.print(framedReport(report));
    console.pause();
}

void saveReport(Console& console, const std::string& path, const std::string& report) {
    writeFileAtomically(kReportDirectory, path, report);
    console.line("Output saved to file \"" + path + "\"");
    console.line();
}

}  // namespace kelvarix
