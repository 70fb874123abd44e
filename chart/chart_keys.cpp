/*
 * Turns Qt key and mouse events into plain names and numbers, then looks those up in fixed tables
 * of chart actions. The two steps share no state: keyAction compares the exact spelling that
 * chartKeyName produces, and buttonAction takes the number from chartButtonNumber. Whatever has no
 * entry ends as ChartAction::none.
 */
#include "chart/chart_keys.h"

#include <QKeyEvent>

namespace kelvarix {
namespace {

// The key itself, without the modifiers.
std::string baseName(const QKeyEvent& event) {
    int key = event.key();
    switch (key) {
    case Qt::Key_Left: return "left";
    case Qt::Key_Right: return "right";
    case Qt::Key_Up: return "up";
    case Qt::Key_Down: return "down";
    case Qt::Key_Escape: return "escape";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "enter";
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: return "";
    default: break;
    }
    // With ctrl held the event's text is a control character, so letters are
    // named from the key code, in the case that shift gives them.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        char letter = static_cast<char>('a' + (key - Qt::Key_A));
        if (event.modifiers() & Qt::ShiftModifier) letter = static_cast<char>(letter - 'a' + 'A');
        return std::string(1, letter);
    }
    // Signs and digits are named by the text they type, so "+" matches whichever key produced it.
    return event.text().toStdString();
}

}  // namespace

std::string chartKeyName(const QKeyEvent& event) {
    std::string base = baseName(event);
    // A lone modifier must not come out as a bare "ctrl+".
    if (base.empty()) return base;
    std::string prefix;
    // Shift gets no prefix, since a letter's case already shows it: ctrl+shift+s becomes "ctrl+S",
    // which keyAction does not match.
    if (event.modifiers() & Qt::ControlModifier) prefix += "ctrl+";
    if (event.modifiers() & Qt::AltModifier) prefix += "alt+";
    return prefix + base;
}

int chartButtonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 0;
    }
}

ChartAction keyAction(std::string_view name) {
    if (name == "-" || name == "left" || name == "a") return ChartAction::back;
    if (name == "+" || name == "right" || name == "d") return ChartAction::forward;
    if (name == "s" || name == "ctrl+s") return ChartAction::save;
    if (name == "q" || name == "ctrl+w") return ChartAction::close;
    return ChartAction::none;
}

ChartAction buttonAction(int button) {
    if (button == 1) return ChartAction::back;
    if (button == 3) return ChartAction::forward;
    return ChartAction::none;
}

}  // namespace kelvarix
