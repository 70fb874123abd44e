#pragma once
// What the chart window does with a key or a mouse button. Keys are known by
// short names ("left", "a", "A", "+", "ctrl+s") and compared exactly, mouse
// buttons by number (1 left, 2 middle, 3 right).
#include <string>
#include <string_view>

#include <Qt>

class QKeyEvent;

namespace kelvarix {

enum class ChartAction { none, back, forward, save, close };

// The key's name: "ctrl+" / "alt+" before the key when held, letters in the
// case typed, "left" and "right" for the arrow keys. Empty for a lone
// modifier key.
std::string chartKeyName(const QKeyEvent& event);

// 1, 2 or 3 for the left, middle and right button; 0 for any other.
int chartButtonNumber(Qt::MouseButton button);

ChartAction keyAction(std::string_view keyName);
ChartAction buttonAction(int button);

}  // namespace kelvarix
