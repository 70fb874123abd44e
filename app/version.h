#pragma once

namespace kelvarix {

inline constexpr const char* kVersion = "1.1.0";

}  // namespace kelvarix
