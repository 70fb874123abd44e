#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/console.h"
#include "common/text.h"

namespace kelvarix {
namespace {

// What a console writes for the texts printed one after the other, then
// flushed.
std::string printed(std::initializer_list<std::string_view> texts) {
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    for (std::string_view text : texts) console.print(text);
    console.flush();
    return out.str();
}

TEST(Console, LineFeedsAndTabsLayTheTextOutOtherControlsAreEscaped) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"RZ Cas\t10.5\n", "RZ Cas\t10.5\n"},
        {"β Per 星\n", "β Per 星\n"},
        {"a\r\n", "a\\x0d\n"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},
        {"bad\xff\t", "bad\\xff\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed({c.text}), c.shown) << quoted(c.text);
        EXPECT_EQ(forTerminal(c.text), c.shown) << quoted(c.text);
    }
}

// A report handed over in parts of a fixed size cuts characters in two; the
// screen shows the same as for the whole text, wherever the cut falls.
TEST(Console, ACharacterCutBetweenTwoPrintsIsShownWhole) {
    const std::string text = "β Per 星 \xc2\x9b 𝛃 \xe6\x98 é\n";
    const std::string whole = printed({text});
    EXPECT_EQ(whole, "β Per 星 \\xc2\\x9b 𝛃 \\xe6\\x98 é\n");
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        const std::string_view t = text;
        EXPECT_EQ(printed({t.substr(0, cut), t.substr(cut)}), whole) << cut;
    }
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    for (char c : text) console.print(std::string_view(&c, 1));
    console.flush();
    EXPECT_EQ(out.str(), whole);
}

TEST(Console, BytesNoPrintCompletesAreEscapedBeforeAnythingElseIsWritten) {
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    console.print("a\xce");
    console.line();
    console.print("\xe6\x98");
    console.write("csv\r\n");
    console.print("\xe6");
    console.print("x");
    console.print("\xf0\x9d");
    console.flush();
    EXPECT_EQ(out.str(), "a\\xce\n\\xe6\\x98csv\r\n\\xe6x\\xf0\\x9d");
}

}  // namespace
}  // namespace kelvarix
