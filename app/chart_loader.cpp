#include "app/chart_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "common/error.h"
#include "common/text.h"

namespace kelvarix {
namespace {

constexpr const char* kModuleFile = "libkelvarix-chart.so";

// The module's path beside the running program; empty when unknown.
std::string besideProgram() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<std::size_t>(n));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    return program.substr(0, slash + 1) + kModuleFile;
}

const ChartModule* load() {
    std::string tried = besideProgram();
    if (tried.empty() || ::access(tried.c_str(), F_OK) != 0) tried = KELVARIX_CHART_MODULE_BUILT;
    void* handle = ::dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw Error(std::string("cannot load the chart: ") + ::dlerror());
    using Entry = const ChartModule* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kChartModuleEntry));
    if (!entry) throw Error("cannot load the chart from " + quoted(tried) + ": it is no kelvarix chart module");
    return entry();
}

}  // namespace

const ChartModule& chartModule() {
    // A failed load throws out of the initialisation, so the next use tries again.
    static const ChartModule* module = load();
    return *module;
}

}  // namespace kelvarix
