// The event rules of the control kinds, on a small window of their own whose
// handlers only record what happens, in order.
#include "forms/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using forms::TextBox;
using Log = std::vector<std::string>;

// A small window of the facility's own: a handful of rows, a tab order and a
// menu entry, every control enabled and visible as built.
using forms::Kind;
// A single font value shared by the form and by every row below.
constexpr forms::Font plain{nullptr, 0, false, false, false};
// The flags given to each of the three text boxes, joined with bitwise or; every other row passes
// an empty set.
constexpr auto box = forms::LayoutRow::RightAligned | forms::LayoutRow::Numeric;
// The rows the window is built from. A row names its control and its kind, and for an option
// button the frame that holds it; the option buttons under one frame form one group, as
// OptionGroups shows. Row order is not tab order: box3 comes before box1 here, while benchTabOrder
// starts at box1. The boxes' caption of a single space is the text they hold as built, which is
// why TextSetter sees no Change when it sets " " again.
const std::vector<forms::LayoutRow> benchRows = {
    {"modes", Kind::Frame, nullptr, 0, 0, 3000, 2000, -1, -1, plain, "", {}},
    {"optionA", Kind::OptionButton, "modes", 100, 100, 1000, 300, -1, -1, plain, " ", {}},
    {"optionB", Kind::OptionButton, "modes", 100, 500, 1000, 300, -1, -1, plain, " ", {}},
    {"reset", Kind::CommandButton, nullptr, 0, 2100, 1000, 400, -1, -1, plain, "", {}},
    {"picture", Kind::Picture, nullptr, 3100, 0, 480, 480, -1, -1, plain, "", {}},
    {"quit", Kind::CommandButton, nullptr, 1100, 2100, 1000, 400, -1, -1, plain, "Quit", {}},
    {"check", Kind::CommandButton, nullptr, 2200, 2100, 1000, 400, -1, -1, plain, " ", {}},
    {"box3", Kind::TextBox, nullptr, 3600, 1400, 1500, 600, -1, -1, plain, " ", box},
    {"box2", Kind::TextBox, nullptr, 3600, 700, 1500, 600, -1, -1, plain, " ", box},
    {"box1", Kind::TextBox, nullptr, 3600, 0, 1500, 600, -1, -1, plain, " ", box},
    {"ranges", Kind::Frame, nullptr, 0, 2600, 3000, 2000, -1, -1, plain, "", {}},
    {"range3", Kind::OptionButton, "ranges", 100, 1100, 1000, 300, -1, -1, plain, " ", {}},
    {"range2", Kind::OptionButton, "ranges", 100, 600, 1000, 300, -1, -1, plain, " ", {}},
    {"range1", Kind::OptionButton, "ranges", 100, 100, 1000, 300, -1, -1, plain, " ", {}},
    {"clock", Kind::Label, nullptr, 3600, 2100, 1500, 255, -1, -1, plain, " ", {}},
    {"timer", Kind::Timer, nullptr, 0, 0, 0, 0, -1, -1, plain, "", {}},
    {"menu", Kind::MenuEntry, nullptr, 0, 0, 0, 0, -1, -1, plain, "Menu", {}},
    {"menuB", Kind::MenuEntry, nullptr, 0, 0, 0, 0, -1, -1, plain, "B", {}},
    {"menuC", Kind::MenuEntry, nullptr, 0, 0, 0, 0, -1, -1, plain, "C", {}},
};
// The order Tab walks, and the order the focus moves along when the focused control can no longer
// take it. The Focus tests lean on these positions: box1 is first, so disabling quit, the last,
// wraps the focus to box1; box3 comes just before check, so Shift+Tab from check reaches box3. The
// frames, the label, the timer and the menu entries are not in it.
const std::vector<std::string> benchTabOrder = {"box1", "box2", "box3", "check", "picture", "reset",
                                                "range1", "range2", "range3", "optionB", "optionA", "quit"};
// The menu bar's entries in bar order: F10 lands on menu, the first, and Left and Right wrap
// between menu and menuC.
const std::vector<forms::MenuRow> benchMenu = {{"menu", "Menu"}, {"menuB", "B"}, {"menuC", "C"}};
// box1 is named by the label clock, which Accessibility reads back through labelOf and
// accessibleName; picture has no label but takes "arrow" as its accessible name.
const std::vector<forms::NamingRow> benchNaming = {{"box1", "clock", nullptr}, {"picture", nullptr, "arrow"}};
const std::vector<forms::FontStandIn> benchFonts = {};
// The form every Bench is built from; its name "bench" is the one quoted in the error raised for a
// control with no row.
const forms::Form benchForm{"bench", 6000, 5000, plain, benchRows, benchTabOrder, benchMenu, benchNaming, benchFonts};

// A window over benchForm whose members each bind, by name, to the row of that name as they are
// constructed; the Declaration test shows that a wrong kind, a missing row or a duplicate name
// throws std::logic_error. The constructor then gives the controls handlers that only append to
// log, so each test compares log with the exact sequence of events it expects.
struct Bench : forms::Window {
    forms::Frame modes{*this, "modes"};
    forms::OptionButton optionA{*this, "optionA"};
    forms::OptionButton optionB{*this, "optionB"};
    forms::CommandButton reset{*this, "reset"};
    forms::Picture picture{*this, "picture"};
    forms::CommandButton quit{*this, "quit"};
    forms::CommandButton check{*this, "check"};
    forms::TextBox box3{*this, "box3"};
    forms::TextBox box2{*this, "box2"};
    forms::TextBox box1{*this, "box1"};
    forms::Frame ranges{*this, "ranges"};
    forms::OptionButton range3{*this, "range3"};
    forms::OptionButton range2{*this, "range2"};
    forms::OptionButton range1{*this, "range1"};
    forms::Label clock{*this, "clock"};
    forms::Timer timer{*this, "timer"};
    forms::MenuEntry menu{*this, "menu"};
    forms::MenuEntry menuB{*this, "menuB"};
    forms::MenuEntry menuC{*this, "menuC"};

    // Every event raised, in order, one line each; tests clear it after setup so that only the
    // step under test shows.
    Log log;
    // Empty by default, so KeyPress only records. A test sets it to change or swallow the code,
    // which arrives by reference, and the box then acts on whatever code the filter leaves.
    std::function<void(TextBox&, std::int16_t&)> filter; // the key filter under test
    // Runs after the Change line is recorded, so a test can edit text from inside Change and watch
    // how the events nest.
    std::function<void(TextBox&)> onChange;              // more work inside Change

    // The handlers are installed in the body, after every member has been built and bound to its
    // row.
    Bench() : forms::Window(benchForm)
    {
        // Click is recorded for every control, labels, frames, the timer and the menu entries
        // included, so a kind that raises no Click shows up as a missing line in the log, not as a
        // missing handler.
        for (forms::Control* c : controls())
            c->Click = [this, c] { log.push_back("Click " + c->name()); };
        for (TextBox* b : {&box1, &box2, &box3}) {
            // KeyPress records the code and the box's text before any edit, then lets filter
            // rewrite the code in place.
            b->KeyPress = [this, b](std::int16_t& key) {
                log.push_back("KeyPress " + b->name() + " " + std::to_string(key) + " '" + b->Text() + "'");
                if (filter)
                    filter(*b, key);
            };
            // Change records the text as it stands after the edit.
            b->Change = [this, b] {
                log.push_back("Change " + b->name() + " '" + b->Text() + "'");
                if (onChange)
                    onChange(*b);
            };
        }
        // Tick carries no name, since the window has only the one timer.
        timer.Tick = [this] { log.push_back("Tick"); };
        // Unloaded belongs to the window, not to a control; the Unload test checks that it is
        // raised exactly once.
        Unloaded = [this] { log.push_back("Unloaded"); };
    }

    // The box focused by a click, holding `text`, anchor and caret as given.
    void prepare(TextBox& box, const std::string& text, int anchor, int caret)
    {
        // The click gives this box the focus, so the moveCaret calls below act on it; its Click
        // line is cleared with the rest.
        click(box);
        // setText leaves the caret at 0, so the two moves below start from a known place.
        box.setText(text);
        // A move without extending collapses the selection at anchor; the extending move after it
        // carries only the caret, so anchor may lie after caret. For example, "12345" with 4 and 1
        // selects "234" leftwards.
        moveCaret(anchor, false);
        moveCaret(caret, true);
        // Drops the setup's Click and Change so the test sees only what it does next.
        log.clear();
    }
};

TEST(TextSetter, ChangeRunsAtOnceNestedAndOnlyForADifferentText)
{
    Bench b;
    // Only box1's handler nests, so the setText on box2 raises box2's Change once and goes no
    // deeper.
    b.onChange = [&](TextBox& box) {
        if (&box == &b.box1) {
            b.box2.setText("x"); // nested one level deeper
            b.log.push_back("box1 Change ends");
        }
    };
    b.log.push_back("before");
    // Change runs inside setText: both Changes and the end marker fall between "before" and
    // "after", with box2's Change nested inside box1's.
    b.box1.setText("5");
    b.log.push_back("after");
    EXPECT_EQ(b.log, (Log{"before", "Change box1 '5'", "Change box2 'x'", "box1 Change ends", "after"}));

    b.log.clear();
    // The same texts again raise nothing: box1 already holds "5" and box2 holds "x".
    b.box1.setText("5");
    b.box2.setText("x");
    b.box3.setText(" "); // the text it was built with
    EXPECT_TRUE(b.log.empty());

    // A Change handler that empties its own box runs once more on the empty
    // box; setting "" again there raises nothing, so it ends.
    b.onChange = [&](TextBox& box) { box.setText(""); };
    // Trace: setText("7") raises Change on "7"; its handler sets "", which raises Change on "";
    // that handler sets "" again, which equals the text and raises nothing, so the chain stops
    // after two lines.
    b.box3.setText("7");
    EXPECT_EQ(b.log, (Log{"Change box3 '7'", "Change box3 ''"}));
    EXPECT_EQ(b.box3.Text(), "");
}

TEST(TextSetter, PutsTheCaretAtTheStart)
{
    Bench b;
    // The box is focused first so that type reaches it. setText leaves the caret at 0, so '3' goes
    // in front: "12" becomes "312".
    b.click(b.box2);
    b.box2.setText("12");
    EXPECT_EQ(b.box2.caret(), 0);
    b.type('3');
    EXPECT_EQ(b.box2.Text(), "312");
}

// One row of the typing table: the starting text and selection, an optional key filter, the code
// typed, and the text and caret expected after it.
struct TypeCase {
    const char* name;
    std::string text;
    int anchor, caret;
    std::function<void(TextBox&, std::int16_t&)> filter;
    // The typed code. It is wider than KeyPress's signed 16-bit key, so the expected log line
    // casts it.
    std::uint16_t code;
    std::string expected;
    int expectedCaret;
};

TEST(Typing, KeyPressRunsFirstThenTheBoxActsOnTheCodeLeft)
{
    // Turns code 46, the full stop, into 8, which the box treats as backspace.
    const auto dotIsBackspace = [](TextBox&, std::int16_t& k) { if (k == 46) k = 8; };
    // A code of 0 left by the filter makes the box do nothing.
    const auto swallow = [](TextBox&, std::int16_t& k) { k = 0; };
    // Replaces 'a' by '7', so the box inserts the '7'.
    const auto letterToSeven = [](TextBox&, std::int16_t& k) { if (k == 'a') k = '7'; };
    // Worked cases: "12345" with anchor 1 and caret 3 selects "23", and '9' gives "1945" with the
    // caret after the 9, at 2. Leftwards, anchor 4 and caret 1 select "234", giving "195".
    // Backspace removes the character before the caret, or only the selection if there is one.
    // Codes 1, 13 and 127 change nothing, while a full stop with no filter is typed like any other
    // character. Code 0xE8 is stored as two bytes but counts as one character for the caret.
    const TypeCase cases[] = {
        {"inserted at the caret", "12", 1, 1, nullptr, '3', "132", 2},
        {"inserted at the end", "12", 2, 2, nullptr, '3', "123", 3},
        {"replaces a selection", "12345", 1, 3, nullptr, '9', "1945", 2},
        {"replaces a selection made leftwards", "12345", 4, 1, nullptr, '9', "195", 2},
        {"same character over itself: no change", "12", 0, 1, nullptr, '1', "12", 1},
        {"backspace deletes before the caret", "123", 2, 2, nullptr, 8, "13", 1},
        {"backspace at the start does nothing", "123", 0, 0, nullptr, 8, "123", 0},
        {"backspace deletes a selection", "12345", 1, 3, nullptr, 8, "145", 1},
        {"filter turns a full stop into backspace", "123", 3, 3, dotIsBackspace, '.', "12", 2},
        {"filter swallows the key", "12", 2, 2, swallow, '5', "12", 2},
        {"filter substitutes another character", "12", 0, 0, letterToSeven, 'a', "712", 1},
        {"control code ignored", "12", 1, 1, nullptr, 1, "12", 1},
        {"Enter ignored by a box", "12", 1, 1, nullptr, 13, "12", 1},
        {"DEL code ignored", "12", 1, 1, nullptr, 127, "12", 1},
        {"letter outside ASCII", "", 0, 0, nullptr, 0xE8, "\xC3\xA8", 1},
        {"caret counted in characters, not bytes", "\xC3\xA8" "1", 1, 1, nullptr, '2', "\xC3\xA8" "21", 2},
        {"full stop kept without a filter", "1", 1, 1, nullptr, '.', "1.", 2},
    };
    // Each case gets a fresh Bench, so no text, focus or filter carries over from the case before.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.prepare(b.box2, c.text, c.anchor, c.caret);
        b.filter = c.filter;
        b.type(c.code);
        // KeyPress logs the code as a signed 16-bit value, with the text before the edit; for
        // example 0xE8 logs as 232.
        Log expected{"KeyPress box2 " + std::to_string(static_cast<std::int16_t>(c.code)) + " '" + c.text + "'"};
        // A Change line is expected only when the text differs: '1' over a selected "1" leaves
        // "12" and raises none, though the caret still moves to 1.
        if (c.expected != c.text)
            expected.push_back("Change box2 '" + c.expected + "'");
        EXPECT_EQ(b.log, expected);
        EXPECT_EQ(b.box2.Text(), c.expected);
        EXPECT_EQ(b.box2.caret(), c.expectedCaret);
        // Whatever the key, the box is left with no selection.
        EXPECT_EQ(b.box2.selLength(), 0);
    }
}

TEST(Typing, ABoxDisabledByItsOwnKeyPressTakesNoEdit)
{
    Bench b;
    b.prepare(b.box3, "1", 1, 1);
    // The filter disables the box from inside KeyPress, and a disabled box takes no edit, so no
    // Change follows. 50 in the expected line is the code of '2'.
    b.filter = [](TextBox& box, std::int16_t&) { box.setEnabled(false); };
    b.type('2');
    EXPECT_EQ(b.box3.Text(), "1");
    EXPECT_EQ(b.log, (Log{"KeyPress box3 50 '1'"}));
}

TEST(SelStart, PutsTheCaretAndClearsTheSelection)
{
    Bench b;
    b.prepare(b.box2, "12345", 1, 4);
    // Anchor 1 and caret 4: three characters selected.
    ASSERT_EQ(b.box2.selLength(), 3);
    b.box2.setSelStart(2);
    EXPECT_EQ(b.box2.selStart(), 2);
    EXPECT_EQ(b.box2.selLength(), 0);
    // Typing at position 2 of "12345" gives "129345".
    b.type('9');
    EXPECT_EQ(b.box2.Text(), "129345");

    b.box2.setSelStart(0);
    b.type('0');
    EXPECT_EQ(b.box2.Text(), "0129345");

    b.box2.setSelStart(99); // past the end: at the end
    // "0129345" holds seven characters, so 99 clamps to 7.
    EXPECT_EQ(b.box2.caret(), 7);
}

TEST(UserEdits, PasteDeleteAndCutDoNotPassKeyPress)
{
    Bench b;
    b.prepare(b.box2, "12", 2, 2);
    // A paste does not pass through KeyPress, so the full stop goes in; the caret ends after the
    // pasted text, at 4.
    b.paste("3.");
    EXPECT_EQ(b.box2.Text(), "123.");
    EXPECT_EQ(b.box2.caret(), 4);

    b.moveCaret(0, false);
    // Removes the character after the caret: "123." becomes "23.".
    b.deleteForward();
    EXPECT_EQ(b.box2.Text(), "23.");

    b.moveCaret(1, false);
    // Selects characters 1 to 3 of "23.", the "3.".
    b.moveCaret(3, true);
    b.paste("9"); // over the selection
    EXPECT_EQ(b.box2.Text(), "29");

    b.moveCaret(0, false);
    b.moveCaret(1, true);
    // Removes the selected "2", leaving "9".
    b.cut();
    EXPECT_EQ(b.box2.Text(), "9");

    // Only Change lines: none of these edits raised KeyPress.
    EXPECT_EQ(b.log, (Log{"Change box2 '123.'", "Change box2 '23.'", "Change box2 '29'", "Change box2 '9'"}));
}

TEST(UserEdits, APasteReplacesASelectionMadeEitherWayAndAnEmptyOneChangesNothing)
{
    // A two-byte character, and the UTF-8 bytes of U+FFFD, the replacement character.
    const std::string e = "\xC3\xA8", fffd = "\xEF\xBF\xBD";
    // Each row gives the starting text, anchor and caret, the pasted bytes, and the text, anchor
    // and caret expected after. An empty paste keeps the selection as it was, direction included.
    // Any other paste leaves anchor and caret together after the pasted text: "98" over the "234"
    // of "12345" gives "1985", with both at 1 + 2 = 3. Pasting "23" over a selected "23" changes
    // no text but still moves the caret to 3.
    const struct {
        const char* name;
        std::string text;
        int anchor, caret;
        std::string pasted, expected;
        int expectedAnchor, expectedCaret;
    } cases[] = {
        {"empty over a rightward selection", "12345", 1, 4, "", "12345", 1, 4},
        {"empty over a leftward selection", "12345", 4, 1, "", "12345", 4, 1},
        {"empty at the caret", "12345", 2, 2, "", "12345", 2, 2},
        {"over a rightward selection", "12345", 1, 4, "9", "195", 2, 2},
        {"over a leftward selection", "12345", 4, 1, "98", "1985", 3, 3},
        {"over everything", "12345", 5, 0, "7", "7", 1, 1},
        {"between two-byte characters", e + e, 1, 1, "1", e + "1" + e, 2, 2},
        {"malformed bytes mended, the caret after each U+FFFD", "12", 1, 1, "\xC0\xAF" "3\x80", "1" + fffd + "3" + fffd + "2", 4, 4},
        {"the same text over itself: the caret after it", "12345", 1, 3, "23", "12345", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.prepare(b.box2, c.text, c.anchor, c.caret);
        b.paste(c.pasted);
        EXPECT_EQ(b.box2.Text(), c.expected);
        EXPECT_EQ(b.box2.anchor(), c.expectedAnchor);
        EXPECT_EQ(b.box2.caret(), c.expectedCaret);
        // A Change line is expected only when the text actually differs.
        EXPECT_EQ(b.log, c.expected == c.text ? Log{} : Log{"Change box2 '" + c.expected + "'"});
    }
}

TEST(OptionGroups, SelectingOneClearsTheOthersOfItsFrameOnly)
{
    Bench b;
    b.click(b.range1);
    b.click(b.optionA);
    // Clicking range2 clears range1, selected earlier in the same frame, but leaves optionA, which
    // sits in another frame.
    b.click(b.range2);
    EXPECT_FALSE(b.range1.Value());
    EXPECT_TRUE(b.range2.Value());
    EXPECT_FALSE(b.range3.Value());
    EXPECT_TRUE(b.optionA.Value()); // another frame, another group
    EXPECT_FALSE(b.optionB.Value());

    b.click(b.range2); // already selected: Click again
    EXPECT_TRUE(b.range2.Value());
    EXPECT_EQ(b.log, (Log{"Click range1", "Click optionA", "Click range2", "Click range2"}));

    b.log.clear();
    // Clearing a value by setValue raises no Click, unlike clicking.
    b.range2.setValue(false);
    b.optionA.setValue(false);
    EXPECT_FALSE(b.range2.Value());
    EXPECT_FALSE(b.optionA.Value());
    EXPECT_TRUE(b.log.empty());
}

TEST(NoInput, DisabledHiddenOrInAHiddenFrame)
{
    struct Case {
        const char* name;
        std::function<forms::Control&(Bench&)> setUp; // returns the control put out of reach
    };
    const Case cases[] = {
        {"disabled button", [](Bench& b) -> forms::Control& { b.reset.setEnabled(false); return b.reset; }},
        {"disabled box", [](Bench& b) -> forms::Control& { b.box2.setEnabled(false); return b.box2; }},
        {"hidden option", [](Bench& b) -> forms::Control& { b.range1.setVisible(false); return b.range1; }},
        {"option in a hidden frame", [](Bench& b) -> forms::Control& { b.ranges.setVisible(false); return b.range1; }},
        {"option in the other hidden frame", [](Bench& b) -> forms::Control& { b.modes.setVisible(false); return b.optionA; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // The focus starts on quit, so the test can check that the target never takes it.
        b.click(b.quit);
        forms::Control& target = c.setUp(b);
        b.log.clear();

        // A click on the control put out of reach raises nothing and leaves the focus on quit.
        b.click(target);
        EXPECT_TRUE(b.log.empty());
        EXPECT_EQ(b.focus(), &b.quit);
        // Only option buttons have a Value; the static_cast is guarded by kind().
        if (target.kind() == forms::Kind::OptionButton) {
            EXPECT_FALSE(static_cast<forms::OptionButton&>(target).Value());
        }
        if (target.kind() == forms::Kind::TextBox) {
            // setFocus from code is refused as well.
            static_cast<TextBox&>(target).setFocus();
            EXPECT_EQ(b.focus(), &b.quit);
        }
        // One full round of Tab, as many steps as the tab order holds, never lands on the target.
        for (std::size_t i = 0; i < b.tabOrder().size(); ++i) {
            b.tab();
            EXPECT_NE(b.focus(), &target);
        }
        b.type(' '); // wherever the focus is, never into the target
        // Space may press whichever button now holds the focus, so only the target's own Click
        // line is counted.
        EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Click " + target.name()), 0);
    }
}

TEST(NoInput, KeysToABoxStopOnceItIsDisabled)
{
    Bench b;
    b.prepare(b.box3, "", 0, 0);
    // Once the box is disabled, neither typing nor pasting reaches it.
    b.box3.setEnabled(false);
    b.type('4');
    b.paste("4");
    EXPECT_EQ(b.box3.Text(), "");
    // Counting every line that names box3 covers KeyPress and Change alike.
    EXPECT_EQ(std::count_if(b.log.begin(), b.log.end(),
                            [](const std::string& s) { return s.find("box3") != std::string::npos; }),
              0);
}

TEST(Focus, AClickGivesTheFocusAndTabRaisesNoClick)
{
    Bench b;
    b.click(b.box2);
    EXPECT_EQ(b.focus(), &b.box2);
    b.click(b.picture);
    EXPECT_EQ(b.focus(), &b.picture);
    b.click(b.clock); // labels take no click and no focus
    b.click(b.ranges);
    b.click(b.menu); // a menu entry raises Click and leaves the focus
    EXPECT_EQ(b.focus(), &b.picture);
    EXPECT_EQ(b.log, (Log{"Click box2", "Click picture", "Click menu"}));

    b.log.clear();
    std::vector<forms::Control*> visited;
    // Tab as many times as the tab order is long, recording each control reached.
    for (std::size_t i = 0; i < b.tabOrder().size(); ++i) {
        b.tab();
        visited.push_back(b.focus());
    }
    // Shift+Tab the same number of times back, so a full round each way returns to picture.
    for (std::size_t i = 0; i < b.tabOrder().size(); ++i)
        b.tab(true);
    EXPECT_TRUE(b.log.empty());
    EXPECT_EQ(b.focus(), &b.picture); // a whole round each way
    // Every control of the order was visited once.
    std::vector<forms::Control*> order = b.tabOrder();
    // Both lists are sorted, so the comparison ignores where the round started.
    std::sort(order.begin(), order.end());
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, order);
}

TEST(Focus, MovesOnWhenTheFocusedControlCanNoLongerTakeIt)
{
    Bench b;
    b.click(b.box2);
    b.box2.setEnabled(false);
    // box3 follows box2 in the tab order.
    EXPECT_EQ(b.focus(), &b.box3);

    b.click(b.range2);
    b.ranges.setVisible(false); // range2 and range3 go with it
    // range3, next in order, is hidden with its frame as well, so the focus passes on to optionB.
    EXPECT_EQ(b.focus(), &b.optionB);

    b.click(b.quit);
    b.log.clear();
    b.quit.setEnabled(false); // the last of the order: round to the first
    EXPECT_EQ(b.focus(), &b.box1);
    EXPECT_TRUE(b.log.empty());

    // Disabling one after another walks the focus down the order.
    b.box1.setEnabled(false);
    // box2 is still disabled, so from box1 the focus skips over it to box3.
    EXPECT_EQ(b.focus(), &b.box3);
    b.box3.setEnabled(false);
    EXPECT_EQ(b.focus(), &b.check);
    b.check.setEnabled(false);
    EXPECT_EQ(b.focus(), &b.picture);
    // With reset disabled and both frames hidden, every option button is out of reach; quit was
    // disabled above.
    b.reset.setEnabled(false);
    b.modes.setVisible(false);
    // Tab finds no other control that can take the focus and leaves it on picture.
    b.tab();
    EXPECT_EQ(b.focus(), &b.picture); // the only one left
    // None of these focus moves raised a Click.
    EXPECT_TRUE(b.log.empty());
}

TEST(Buttons, SpaceAndEnterPressTheFocusedButton)
{
    struct Case {
        std::uint16_t code;
        bool presses;
    };
    // Codes 32 (Space) and 13 (Enter) press; 'a', 8 (backspace) and 9 (Tab) do not.
    const Case cases[] = {{32, true}, {13, true}, {'a', false}, {8, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Bench b;
        b.click(b.reset);
        b.log.clear();
        b.type(c.code);
        EXPECT_EQ(b.log, c.presses ? Log{"Click reset"} : Log{});

        b.click(b.range1);
        b.tab(); // to range2, raising nothing
        ASSERT_EQ(b.focus(), &b.range2);
        b.log.clear();
        b.type(c.code);
        // A key press on an option button selects it and clears range1, the one the click
        // selected.
        EXPECT_EQ(b.range2.Value(), c.presses);
        EXPECT_EQ(b.range1.Value(), !c.presses);
        EXPECT_EQ(b.log, c.presses ? Log{"Click range2"} : Log{});
    }
}

TEST(Timers, TickOnlyWithAnInterval)
{
    Bench b;
    EXPECT_EQ(b.timer.Interval(), 0); // as built
    b.tick();
    EXPECT_TRUE(b.log.empty());
    // Any interval other than 0 lets tick raise Tick, once for each call.
    b.timer.setInterval(1000);
    b.tick();
    b.tick();
    EXPECT_EQ(b.log, (Log{"Tick", "Tick"}));
    b.timer.setInterval(0);
    b.tick();
    // Back at 0 the ticks stop, so the log still holds two lines.
    EXPECT_EQ(b.log.size(), 2u);
}

TEST(Unload, StopsAllInputAndRaisesUnloadedOnce)
{
    // Closing by the close box and calling unload must end the window the same way.
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box" : "unload");
        Bench b;
        // A running timer and a focused box, to show that unloading stops both.
        b.timer.setInterval(1000);
        b.click(b.box2);
        b.log.clear();
        if (byCloseBox)
            b.close();
        else
            b.unload();
        EXPECT_TRUE(b.unloaded());
        EXPECT_EQ(b.focus(), nullptr);

        // After the window ends, every input below raises nothing, another unload or close
        // included, so the log holds the single Unloaded.
        b.click(b.quit);
        b.click(b.range1);
        b.click(b.menu);
        b.box2.setFocus();
        b.tab();
        b.type('5');
        b.paste("5");
        b.tick();
        b.unload();
        b.close();
        EXPECT_EQ(b.log, (Log{"Unloaded"}));
        EXPECT_EQ(b.focus(), nullptr);
        // The click on range1 after unloading selected nothing.
        EXPECT_FALSE(b.range1.Value());
    }
}

TEST(Declaration, AControlOfTheWrongKindOrWithNoRowStopsTheWindowWithItsName)
{
    struct Mistyped : forms::Window {
        forms::Label box1{*this, "box1"}; // its row makes it a text box
        Mistyped() : forms::Window(benchForm) {}
    };
    struct Unknown : forms::Window {
        forms::TextBox box9{*this, "box9"};
        Unknown() : forms::Window(benchForm) {}
    };
    struct Twice : forms::Window {
        forms::TextBox box1{*this, "box1"};
        forms::TextBox again{*this, "box1"};
        Twice() : forms::Window(benchForm) {}
    };
    // Returns the message of a std::logic_error thrown while building the window, or "built" if
    // none is thrown.
    auto message = [](auto make) -> std::string {
        try {
            make();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "built";
    };
    // Each message names the control; the one for a missing row also quotes the form's name.
    EXPECT_EQ(message([] { Mistyped w; }), "control box1 is declared as a Label, but its row in the form makes it a TextBox");
    EXPECT_EQ(message([] { Unknown w; }), "control box9 has no row in the form of window \"bench\"");
    EXPECT_EQ(message([] { Twice w; }), "control box1 is declared twice");
}

struct CaretCase {
    const char* name;
    std::string text;
    int anchor, caret;
    forms::CaretKey key;
    bool extend;
    int expectedAnchor, expectedCaret;
};

TEST(CaretKeys, MoveCollapseAndExtendInCharacters)
{
    using forms::CaretKey;
    const std::string e = "\xC3\xA8"; // one character, two bytes
    // Without extend, a selection collapses whatever its direction: Left goes to its lower end,
    // Right to its upper end, Home to 0 and End to the length. With extend, only the caret moves,
    // clamped at both ends, and the anchor stays. Positions count characters: e + e + "1" holds
    // three, so Left from 3 goes to 2.
    const CaretCase cases[] = {
        {"left", "123", 2, 2, CaretKey::Left, false, 1, 1},
        {"left at the start stays", "123", 0, 0, CaretKey::Left, false, 0, 0},
        {"right", "123", 1, 1, CaretKey::Right, false, 2, 2},
        {"right at the end stays", "123", 3, 3, CaretKey::Right, false, 3, 3},
        {"home", "123", 2, 2, CaretKey::Home, false, 0, 0},
        {"end", "123", 1, 1, CaretKey::End, false, 3, 3},
        {"left collapses a selection to its start", "12345", 1, 4, CaretKey::Left, false, 1, 1},
        {"right collapses a selection to its end", "12345", 4, 1, CaretKey::Right, false, 4, 4},
        {"left collapses a leftward selection to its start", "12345", 4, 1, CaretKey::Left, false, 1, 1},
        {"right collapses a rightward selection to its end", "12345", 1, 4, CaretKey::Right, false, 4, 4},
        {"left collapses a selection from the start", "12345", 3, 0, CaretKey::Left, false, 0, 0},
        {"right collapses a selection to the end", "12345", 5, 2, CaretKey::Right, false, 5, 5},
        {"home collapses a selection to the start", "12345", 1, 4, CaretKey::Home, false, 0, 0},
        {"end collapses a leftward selection to the end", "12345", 4, 1, CaretKey::End, false, 5, 5},
        {"shift+left at the start keeps the selection", "12345", 2, 0, CaretKey::Left, true, 2, 0},
        {"shift+right at the end keeps the selection", "12345", 2, 5, CaretKey::Right, true, 2, 5},
        {"shift+left extends", "12345", 3, 3, CaretKey::Left, true, 3, 2},
        {"shift+right shrinks a leftward selection", "12345", 4, 1, CaretKey::Right, true, 4, 2},
        {"shift+home selects to the start", "12345", 3, 3, CaretKey::Home, true, 3, 0},
        {"shift+end selects to the end", "12345", 1, 1, CaretKey::End, true, 1, 5},
        {"characters, not bytes", e + e + "1", 3, 3, CaretKey::Left, false, 2, 2},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.prepare(b.box2, c.text, c.anchor, c.caret);
        b.caretKey(c.key, c.extend);
        EXPECT_EQ(b.box2.anchor(), c.expectedAnchor);
        EXPECT_EQ(b.box2.caret(), c.expectedCaret);
        EXPECT_EQ(b.box2.Text(), c.text);
        EXPECT_TRUE(b.log.empty()); // caret keys raise nothing
    }
}

TEST(CaretKeys, SelectAllThenTypingReplacesTheWholeText)
{
    Bench b;
    b.prepare(b.box2, "123", 1, 1);
    // Selecting all leaves the anchor at 0 and the caret at the end, 3.
    b.selectAll();
    EXPECT_EQ(b.box2.selectedText(), "123");
    EXPECT_EQ(b.box2.caret(), 3);
    b.type('7');
    EXPECT_EQ(b.box2.Text(), "7");
    // Nothing to select, or no box focused: nothing happens.
    b.click(b.quit);
    b.selectAll();
    b.caretKey(forms::CaretKey::Home, true);
    EXPECT_EQ(b.box2.selLength(), 0);
}

TEST(Focus, GivenFromOutsideOnlyToAControlThatCanTakeItAndRaisingNothing)
{
    Bench b;
    // The focus is given without raising Click.
    b.focusFromOutside(b.box2);
    EXPECT_EQ(b.focus(), &b.box2);
    b.focusFromOutside(b.check);
    EXPECT_EQ(b.focus(), &b.check);
    b.box3.setEnabled(false);
    // box3 is disabled, so the focus stays on check.
    b.focusFromOutside(b.box3);
    b.focusFromOutside(b.clock); // a label never holds the focus
    EXPECT_EQ(b.focus(), &b.check);
    EXPECT_TRUE(b.log.empty());
    b.unload();
    b.log.clear();
    // After unload no control takes the focus.
    b.focusFromOutside(b.box2);
    EXPECT_EQ(b.focus(), nullptr);
}

struct CodePointCase {
    const char* name;
    std::function<void(Bench&)> typeIt;
    Log keys;             // the codes KeyPress saw
    std::string expected; // the box after it
};

TEST(Typing, EveryCodePointPassesKeyPressWholeAndNothingHalfInserted)
{
    // The four UTF-8 bytes of an emoji, and those of U+FFFD.
    const std::string emoji = "\xF0\x9F\x98\x80", fffd = "\xEF\xBF\xBD";
    // KeyPress's key is a signed 16-bit value, so a code point above U+FFFF reaches it as U+FFFD,
    // which as int16 is 65533 − 65536 = −3. If the filter leaves −3, a valid code point is
    // inserted whole, while a surrogate or a value past U+10FFFF goes in as U+FFFD. Every case
    // starts from "1" with the caret at 0, so the inserts land before the 1; KeyPress sees '2' as
    // 50 and '4' as 52.
    const CodePointCase cases[] = {
        {"an emoji: KeyPress sees the replacement character, the box takes the emoji",
         [](Bench& b) { b.type(0x1F600); }, {"-3"}, emoji + "1"},
        {"a lone surrogate is typed as the replacement character", [](Bench& b) { b.type(0xD800); }, {"-3"},
         fffd + "1"},
        {"past U+10FFFF likewise", [](Bench& b) { b.type(0x110000); }, {"-3"}, fffd + "1"},
        {"a commit in UTF-8, one code point at a time", [](Bench& b) { b.typeText("2" + std::string("\xF0\x9F\x98\x80")); },
         {"50", "-3"}, "2" + emoji + "1"},
        {"malformed UTF-8: one replacement for each bad piece", [](Bench& b) { b.typeText("\xC3" "4\x80"); },
         {"-3", "52", "-3"}, fffd + "4" + fffd + "1"},
        {"UTF-16 with a pair and a lone low surrogate", [](Bench& b) { b.typeText(std::u16string{0xD83D, 0xDE00, 0xDC00}); },
         {"-3", "-3"}, emoji + fffd + "1"},
    };
    for (const CodePointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.prepare(b.box2, "1", 0, 0);
        Log keys;
        // Records each code KeyPress sees and changes none of them.
        b.filter = [&keys](TextBox&, std::int16_t& k) { keys.push_back(std::to_string(k)); };
        c.typeIt(b);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(b.box2.Text(), c.expected);
        // length counts characters, the same way utf8Length does.
        EXPECT_EQ(b.box2.length(), forms::utf8Length(c.expected));
    }

    // A filter that turns the replacement character into a letter gets the letter.
    Bench b;
    b.prepare(b.box2, "", 0, 0);
    // Once the filter turns −3 into 'x', the box inserts x rather than the emoji.
    b.filter = [](TextBox&, std::int16_t& k) { if (k == -3) k = 'x'; };
    b.type(0x1F600);
    EXPECT_EQ(b.box2.Text(), "x");
}

TEST(TextBoxPositions, UnitsOfUtf16AndCharactersConvertBothWays)
{
    Bench b;
    b.prepare(b.box2, "1\xF0\x9F\x98\x80" "2\xC3\xA8", 0, 0); // 1, emoji (two units), 2, è
    // The UTF-16 offsets of character positions 0 to 4: the emoji after the 1 takes two units, so
    // every position after it is one unit further on.
    const int units[] = {0, 1, 3, 4, 5};
    for (int chars = 0; chars <= 4; ++chars)
        EXPECT_EQ(b.box2.toUtf16(chars), units[chars]);
    EXPECT_EQ(b.box2.fromUtf16(2), 1); // inside the pair: before it
    EXPECT_EQ(b.box2.fromUtf16(3), 2);
    // Past the end clamps to the four characters.
    EXPECT_EQ(b.box2.fromUtf16(99), 4);
    b.moveCaret(1, false);
    // Characters 1 to 3: the emoji and the 2.
    b.moveCaret(3, true);
    EXPECT_EQ(b.box2.selectedText(), "\xF0\x9F\x98\x80" "2");
}

// One length and one decoding: every malformed sequence is one U+FFFD, and a
// box holds what it was given mended that way.
TEST(Text, OneLengthAndOneDecodingAgreeOnAnyBytes)
{
    const struct {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    } rows[] = {
        {"two stray continuation bytes", "\x80\x80", U"\uFFFD\uFFFD"},
        {"a cut sequence before a digit", "\xE2\x82" "1", U"\uFFFD1"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"lead bytes no character has", "\xF5\xF6\xF7", U"\uFFFD\uFFFD\uFFFD"},
        {"U+0080, U+07FF, U+0800, U+FFFF, U+10000", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80",
         U"\u0080\u07FF\u0800\uFFFF\U00010000"},
    };
    // Each row is checked by decoding and by length directly, then pasted into a box, whose text
    // must decode to the same mended characters.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(forms::utf8Decode(row.bytes), row.decoded);
        EXPECT_EQ(forms::utf8Length(row.bytes), static_cast<int>(row.decoded.size()));
        Bench b;
        b.prepare(b.box2, "", 0, 0);
        b.paste(row.bytes);
        EXPECT_EQ(forms::utf8Decode(b.box2.Text()), row.decoded);
        EXPECT_EQ(b.box2.length(), static_cast<int>(row.decoded.size()));
    }
    // Every string of up to three bytes from a set that reaches each kind of sequence.
    const unsigned char pick[] = {0x00, 0x31, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (unsigned char a : pick)
        for (unsigned char b : pick)
            for (unsigned char c : pick) {
                const std::string s{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                EXPECT_EQ(forms::utf8Length(s), static_cast<int>(forms::utf8Decode(s).size()));
            }
    // UTF-16: a lone surrogate at either end or between characters, and the last high surrogate paired.
    EXPECT_EQ(forms::utf16Decode(u"\xD800" "1"), U"\uFFFD1");
    EXPECT_EQ(forms::utf16Decode(u"1\xDC00"), U"1\uFFFD");
    EXPECT_EQ(forms::utf16Decode(u"\xDBFF\xDFFF"), U"\U0010FFFF");
    EXPECT_EQ(forms::utf16Decode(u"\xDC00\xD800"), U"\uFFFD\uFFFD");
}

// A press with its count, as each platform counts: the second press of a
// double click is no new click but on a command button; a third press is.
TEST(Press, ClickCountsButtonsAndWhatEachKindMakesOfThem)
{
    using forms::MouseButton;
    // Each row presses one control once for each listed count. An option button and a box raise
    // Click on count 1 and again on 3; an option button also on a 1 that follows a 2, but never on
    // 2. A command button raises Click on 2 as well, and the picture only on the first press.
    // Middle and right presses, and any press on the label, raise nothing.
    const struct {
        const char* control;
        std::vector<int> counts;
        MouseButton button;
        Log log;
    } rows[] = {
        {"range2", {1, 2}, MouseButton::Left, {"Click range2"}},
        {"range2", {1, 2, 3}, MouseButton::Left, {"Click range2", "Click range2"}},
        {"range2", {1, 2, 1}, MouseButton::Left, {"Click range2", "Click range2"}}, // as Qt counts a triple click
        {"check", {1, 2}, MouseButton::Left, {"Click check", "Click check"}},
        {"picture", {1, 2}, MouseButton::Left, {"Click picture"}},
        {"box2", {1, 2, 3}, MouseButton::Left, {"Click box2", "Click box2"}},
        {"box2", {1}, MouseButton::Middle, {}},
        {"check", {1}, MouseButton::Right, {}},
        {"clock", {1}, MouseButton::Left, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.control) + " x" + std::to_string(row.counts.size()));
        Bench b;
        for (int count : row.counts)
            EXPECT_EQ(b.press(*b.find(row.control), count, row.button), forms::Request::None);
        EXPECT_EQ(b.log, row.log);
    }
    // In a box: the caret where the pointer is, in UTF-16 units; the second
    // press leaves it; a right press asks for the edit menu and moves nothing.
    Bench b;
    b.prepare(b.box2, "1\xF0\x9F\x98\x80" "2", 0, 0);
    // UTF-16 position 3 lies after the 1 and the emoji's two units, which is character 2.
    b.press(b.box2, 1, MouseButton::Left, 3);
    EXPECT_EQ(b.box2.caret(), 2);
    // The second press of a double click, here at position 0, leaves the caret where it was.
    b.press(b.box2, 2, MouseButton::Left, 0);
    EXPECT_EQ(b.box2.caret(), 2);
    // A right press in box1 only asks for the edit menu; the focus stays on box2.
    EXPECT_EQ(b.press(b.box1, 1, MouseButton::Right, 0), forms::Request::EditMenu);
    EXPECT_EQ(b.focus(), &b.box2);
}

// Keys that are no character, and keys with Control or Alt.
TEST(Keys, WhatEachKeyAndModifierMeans)
{
    using forms::Key;
    using forms::Request;
    // Modifiers list shift, control and alt in that order, as these initialisers show; a fourth
    // field, altGr, is used further down.
    const forms::Modifiers none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
    // Each row starts box2 at "1234" with anchor 2 and caret 4. Control+H, Control+Backspace and
    // Delete all delete the selected "34". Requests such as Copy are only handed back to the
    // caller: key itself changes nothing for them.
    const struct {
        const char* name;
        Key key;
        forms::Modifiers mods;
        char32_t letter;
        Request request;
        const char* text; // box2 after it, from "12|34" with "34" selected
        int anchor, caret;
    } rows[] = {
        {"Control+A selects all", Key::Letter, ctrl, U'a', Request::None, "1234", 0, 4},
        {"Control+Shift+A as well", Key::Letter, {true, true, false}, U'A', Request::None, "1234", 0, 4},
        {"Control+C asks to copy", Key::Letter, ctrl, U'c', Request::Copy, "1234", 2, 4},
        {"Control+X asks to cut", Key::Letter, ctrl, U'x', Request::Cut, "1234", 2, 4},
        {"Control+V asks to paste", Key::Letter, ctrl, U'v', Request::Paste, "1234", 2, 4},
        {"Control+H is Backspace", Key::Letter, ctrl, U'h', Request::None, "12", 2, 2},
        {"Control+Z types 26, which the box leaves", Key::Letter, ctrl, U'z', Request::None, "1234", 2, 4},
        {"Alt+H does nothing", Key::Letter, alt, U'h', Request::None, "1234", 2, 4},
        {"Control+1 does nothing", Key::Letter, ctrl, U'1', Request::None, "1234", 2, 4},
        {"Shift+Delete asks to cut", Key::Delete, shift, 0, Request::Cut, "1234", 2, 4},
        {"Control+Delete does nothing", Key::Delete, ctrl, 0, Request::None, "1234", 2, 4},
        {"Delete deletes", Key::Delete, none, 0, Request::None, "12", 2, 2},
        {"Control+Insert asks to copy", Key::Insert, ctrl, 0, Request::Copy, "1234", 2, 4},
        {"Shift+Insert asks to paste", Key::Insert, shift, 0, Request::Paste, "1234", 2, 4},
        {"the Menu key asks for the edit menu", Key::Menu, none, 0, Request::EditMenu, "1234", 2, 4},
        {"Shift+F10 as well", Key::F10, shift, 0, Request::EditMenu, "1234", 2, 4},
        {"F10 alone does not (it reaches the menu bar)", Key::F10, none, 0, Request::None, "1234", 2, 4},
        {"Control+Left does nothing", Key::Left, ctrl, 0, Request::None, "1234", 2, 4},
        {"Left collapses to the start", Key::Left, none, 0, Request::None, "1234", 2, 2},
        {"Shift+Home extends to the start", Key::Home, shift, 0, Request::None, "1234", 2, 0},
        {"Control+Backspace is Backspace", Key::Backspace, ctrl, 0, Request::None, "12", 2, 2},
        {"Alt+Backspace does nothing", Key::Backspace, alt, 0, Request::None, "1234", 2, 4},
        {"F2 asks for the clock", Key::F2, none, 0, Request::Clock, "1234", 2, 4},
        {"Control+Shift+F2 as well", Key::F2, {true, true, false}, 0, Request::Clock, "1234", 2, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        b.prepare(b.box2, "1234", 2, 4);
        EXPECT_EQ(b.key(row.key, row.mods, row.letter), row.request);
        EXPECT_EQ(b.box2.Text(), row.text);
        EXPECT_EQ(b.box2.anchor(), row.anchor);
        EXPECT_EQ(b.box2.caret(), row.caret);
    }
    // Without a box in focus the clipboard keys ask for nothing; Tab walks.
    Bench b;
    // check is a button, so the clipboard and menu keys ask for nothing.
    b.click(b.check);
    EXPECT_EQ(b.key(Key::Letter, ctrl, U'c'), Request::None);
    EXPECT_EQ(b.key(Key::Menu, none), Request::None);
    // Shift+Tab from check goes back to box3, the control before it in the tab order.
    b.key(Key::Tab, shift);
    EXPECT_EQ(b.focus(), &b.box3);
    EXPECT_EQ(b.key(Key::Enter, none), Request::None);
    // Copy and cut give the selection; cut removes it.
    b.prepare(b.box2, "1234", 3, 1);
    // copy with no argument reads the focused box's selection. cut also removes it, leaving "14"
    // with nothing selected, so the next cut gives "".
    EXPECT_EQ(b.copy(), "23");
    EXPECT_EQ(b.cut(), "23");
    EXPECT_EQ(b.box2.Text(), "14");
    EXPECT_EQ(b.cut(), "");
}

// The menu bar by keyboard: one row a key, from box2 focused holding "12",
// either before the bar is reached or once F10 has put the focus there.
TEST(MenuBar, EachKeyAtTheBarAndBeforeIt)
{
    using forms::Key;
    // altGr sets only the fourth field; ctrlAlt sets control and alt.
    const forms::Modifiers none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true},
        altGr{false, false, false, true}, ctrlAlt{false, true, true};
    // Alt enters the bar only when pressed and released with nothing in between: a key, a press, a
    // lost keyboard, or Control or AltGr held cancels it. In the bar, Enter or Space clicks the
    // current entry and gives the focus back to the control that had it; Escape, F10 and Alt alone
    // give it back with no Click.
    const struct {
        const char* name;
        bool inBar; // F10 pressed first
        // The input sent after setup. Thirteen Tabs from box2 are one full round of twelve plus
        // one more, which ends on box3.
        std::function<void(Bench&)> keys;
        const char* focus; // the control that has the focus after
        // Whether menuFocus is set afterwards, that is, whether the bar holds the focus.
        bool barHasIt;
        Log log; // what was raised
    } rows[] = {
        {"F10 puts the focus on the first entry", false, [&](Bench& b) { b.key(Key::F10, none); }, "menu", true, {}},
        {"Alt pressed and let go alone as well", false, [&](Bench& b) { b.key(Key::Alt, alt); b.keyUp(Key::Alt); },
         "menu", true, {}},
        {"Alt held while it repeats, then let go", false,
         [&](Bench& b) { b.key(Key::Alt, alt); b.key(Key::Alt, alt); b.keyUp(Key::Alt); }, "menu", true, {}},
        {"Alt with a digit between: the digit does nothing", false,
         [&](Bench& b) { b.key(Key::Alt, alt); b.key(Key::Letter, alt, U'4', U'4'); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Alt with Tab between", false,
         [&](Bench& b) { b.key(Key::Alt, alt); b.key(Key::Tab, alt); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Alt, then the keyboard goes to another window", false,
         [&](Bench& b) { b.key(Key::Alt, alt); b.keyboardLost(); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Alt with Control held (AltGr on Windows)", false,
         [&](Bench& b) { b.key(Key::Alt, ctrlAlt); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Alt with AltGr held", false, [&](Bench& b) { b.key(Key::Alt, altGr); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Alt with Shift pressed between", false,
         [&](Bench& b) { b.key(Key::Alt, alt); b.key(Key::Letter, {true, false, true}); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Alt with a press between", false,
         [&](Bench& b) { b.key(Key::Alt, alt); b.press(b.check, 1, forms::MouseButton::Left); b.keyUp(Key::Alt); },
         "check", false, {"Click check"}},
        {"Alt let go without its press", false, [&](Bench& b) { b.keyUp(Key::Alt); }, "box2", false, {}},
        {"Control+F10 does not reach the bar", false, [&](Bench& b) { b.key(Key::F10, ctrl); }, "box2", false, {}},
        {"Tab never enters the bar", false,
         [&](Bench& b) { for (int i = 0; i < 13; ++i) { b.tab(); ASSERT_EQ(b.menuFocus(), nullptr); } },
         "box3", false, {}},
        {"Right moves along", true, [&](Bench& b) { b.key(Key::Right, none); }, "menuB", true, {}},
        {"Left from the first wraps to the last", true, [&](Bench& b) { b.key(Key::Left, none); }, "menuC", true, {}},
        {"Right from the last wraps to the first", true,
         [&](Bench& b) { for (int i = 0; i < 3; ++i) b.key(Key::Right, none); }, "menu", true, {}},
        {"End goes to the last", true, [&](Bench& b) { b.key(Key::End, none); }, "menuC", true, {}},
        {"Home goes to the first", true, [&](Bench& b) { b.key(Key::Right, none); b.key(Key::Home, none); }, "menu", true, {}},
        {"Control+Right does nothing", true, [&](Bench& b) { b.key(Key::Right, ctrl); }, "menu", true, {}},
        {"Enter clicks the entry and gives the focus back", true,
         [&](Bench& b) { b.key(Key::Right, none); b.key(Key::Enter, none); }, "box2", false, {"Click menuB"}},
        {"Space as well", true, [&](Bench& b) { b.type(U' '); }, "box2", false, {"Click menu"}},
        {"Escape gives the focus back", true, [&](Bench& b) { b.key(Key::Escape, none); }, "box2", false, {}},
        {"F10 again as well", true, [&](Bench& b) { b.key(Key::F10, none); }, "box2", false, {}},
        {"Alt alone again as well", true, [&](Bench& b) { b.key(Key::Alt, alt); b.keyUp(Key::Alt); }, "box2", false, {}},
        {"a press leaves the bar and does what it does", true,
         [&](Bench& b) { b.press(b.check, 1, forms::MouseButton::Left); }, "check", false, {"Click check"}},
        {"a press on a label leaves the bar for the control it had", true,
         [&](Bench& b) { b.press(b.clock, 1, forms::MouseButton::Left); }, "box2", false, {}},
        {"a press on no control as well", true, [&](Bench& b) { b.pressElsewhere(); }, "box2", false, {}},
        {"a click of another entry leaves the bar, then clicks", true, [&](Bench& b) { b.click(b.menuC); }, "box2",
         false, {"Click menuC"}},
        {"Tab stays in the bar", true, [&](Bench& b) { b.key(Key::Tab, none); b.key(Key::Tab, shift); }, "menu", true, {}},
        {"a digit reaches no box", true, [&](Bench& b) { b.type(U'7'); b.key(Key::Backspace, none); }, "menu", true, {}},
        {"no paste, no caret key, no edit menu", true,
         [&](Bench& b) {
             // While the bar holds the focus no edit reaches box2, and Control+V and Shift+F10 ask
             // for nothing.
             b.paste("9");
             EXPECT_EQ(b.key(Key::Letter, ctrl, U'v'), forms::Request::None);
             EXPECT_EQ(b.key(Key::F10, shift), forms::Request::None);
             b.deleteForward();
         },
         "menu", true, {}},
        {"Escape to a box disabled meanwhile: the first of the tab order", true,
         [&](Bench& b) { b.box2.setEnabled(false); b.key(Key::Escape, none); }, "box1", false, {}},
        {"a focus given by code meanwhile is the one given back", true,
         [&](Bench& b) { b.box3.setFocus(); EXPECT_EQ(b.focus(), &b.menu); b.key(Key::Escape, none); }, "box3", false, {}},
        {"a focus from outside leaves the bar", true, [&](Bench& b) { b.focusFromOutside(b.box1); }, "box1", false, {}},
        {"a focus from outside on an entry moves along", true, [&](Bench& b) { b.focusFromOutside(b.menuC); }, "menuC",
         true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        b.prepare(b.box2, "12", 2, 2);
        if (row.inBar) {
            // Entering the bar by F10 lands on its first entry.
            b.key(Key::F10, none);
            ASSERT_EQ(b.menuFocus(), &b.menu);
        }
        row.keys(b);
        // While the bar holds the focus, focus() reports its entry, so it is never null in these
        // rows.
        ASSERT_NE(b.focus(), nullptr);
        EXPECT_EQ(b.focus()->name(), row.focus);
        EXPECT_EQ(b.menuFocus() != nullptr, row.barHasIt);
        // No row may edit the box.
        EXPECT_EQ(b.box2.Text(), "12");
        EXPECT_EQ(b.log, row.log);
    }
    // With nothing focused before, Escape gives the focus to the first of
    // the tab order that can take it; after the window ends, no key reaches it.
    Bench b;
    // A fresh Bench with nothing focused: F10 still enters the bar.
    b.key(Key::F10, {});
    EXPECT_TRUE(b.menu.hasFocus());
    b.key(Key::Escape, {});
    EXPECT_EQ(b.focus(), &b.box1);
    b.key(Key::F10, {});
    // Unloading clears the bar's focus, and a later F10 does nothing.
    b.unload();
    EXPECT_EQ(b.menuFocus(), nullptr);
    b.key(Key::F10, {});
    EXPECT_EQ(b.menuFocus(), nullptr);
}

// AltGr types a key's third character; Control with Alt is no shortcut, and a
// browser on Windows reports AltGr with both held.
TEST(Keys, AltGrTypesItsCharacterAndControlWithAltIsNoShortcut)
{
    using forms::Key;
    // Modifiers are built empty and then set field by field; windowsAltGr sets control, alt and
    // altGr together.
    forms::Modifiers altGr, windowsAltGr, ctrlAlt, ctrlAltShift, altGrShift;
    altGr.altGr = true;
    windowsAltGr.ctrl = windowsAltGr.alt = windowsAltGr.altGr = true;
    ctrlAlt.ctrl = ctrlAlt.alt = true;
    ctrlAltShift = ctrlAlt;
    ctrlAltShift.shift = true;
    altGrShift = altGr;
    altGrShift.shift = true;
    // letter is the key's own character, and character is what it types with the modifiers held.
    // With AltGr, character replaces the selected "34" and the caret ends after it at 3, unless it
    // is a control character, which types nothing. Control with Alt and no AltGr neither types nor
    // triggers a shortcut.
    const struct {
        const char* name;
        Key key;
        forms::Modifiers mods;
        char32_t letter, character; // as a view reads them off the key
        const char* text;            // box2 after it, from "12|34" with "34" selected
        int anchor, caret;
    } rows[] = {
        {"AltGr+E types the euro sign", Key::Letter, altGr, U'e', U'\u20AC', "12\u20AC", 3, 3},
        {"AltGr+7 types 7", Key::Letter, altGr, U'7', U'7', "127", 3, 3},
        {"AltGr as Windows reports it types its character too", Key::Letter, windowsAltGr, U'q', U'@', "12@", 3, 3},
        {"AltGr with a control character types nothing", Key::Letter, altGr, U'h', 8, "1234", 2, 4},
        {"Control+Alt+H does not delete", Key::Letter, ctrlAlt, U'h', 8, "1234", 2, 4},
        {"Control+Alt+V does not paste", Key::Letter, ctrlAlt, U'v', 0x16, "1234", 2, 4},
        {"Control+Alt+X does not cut", Key::Letter, ctrlAlt, U'x', 0x18, "1234", 2, 4},
        {"Control+Alt+C does not copy", Key::Letter, ctrlAlt, U'c', 3, "1234", 2, 4},
        {"Control+Alt+A does not select all", Key::Letter, ctrlAlt, U'a', 1, "1234", 2, 4},
        {"Control+Alt+Shift+V does not paste", Key::Letter, ctrlAltShift, U'v', 0x16, "1234", 2, 4},
        {"Control+Alt+7 types nothing", Key::Letter, ctrlAlt, U'7', U'7', "1234", 2, 4},
        {"AltGr+Backspace does as Alt: nothing", Key::Backspace, altGr, 0, 0, "1234", 2, 4},
        {"AltGr+Shift+Delete does not cut", Key::Delete, altGrShift, 0, 0, "1234", 2, 4},
        {"AltGr+Delete does not delete", Key::Delete, altGr, 0, 0, "1234", 2, 4},
        {"Control+Alt+Insert does not copy", Key::Insert, ctrlAlt, 0, 0, "1234", 2, 4},
        {"AltGr+Shift+Insert does not paste", Key::Insert, altGrShift, 0, 0, "1234", 2, 4},
        {"AltGr+Left does not move the caret", Key::Left, altGr, 0, 0, "1234", 2, 4},
        {"AltGr+Tab does not move the focus", Key::Tab, altGr, 0, 0, "1234", 2, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        b.prepare(b.box2, "1234", 2, 4);
        // No combination in the table asks for a Request.
        EXPECT_EQ(b.key(row.key, row.mods, row.letter, row.character), forms::Request::None);
        EXPECT_EQ(b.box2.Text(), row.text);
        EXPECT_EQ(b.box2.anchor(), row.anchor);
        EXPECT_EQ(b.box2.caret(), row.caret);
        // The focus stays on box2 in every row, AltGr+Tab included.
        EXPECT_EQ(b.focus(), &b.box2);
        // Only a typed character reaches the key filter.
        EXPECT_EQ(b.log.empty(), std::string(row.text) == "1234");
    }
}

// The clipboard's keys, as a platform that must let them through asks; and
// the window asks for the clipboard on exactly these keys, every key with
// every modifier tried.
TEST(Keys, TheClipboardsKeysAndNoOthers)
{
    using forms::Key;
    using forms::Request;
    const forms::Modifiers ctrl{false, true, false}, shift{true, false, false}, ctrlShift{true, true, false};
    EXPECT_EQ(forms::clipboardKey(Key::Letter, ctrl, U'c'), Request::Copy);
    EXPECT_EQ(forms::clipboardKey(Key::Letter, ctrlShift, U'V'), Request::Paste);
    EXPECT_EQ(forms::clipboardKey(Key::Insert, ctrl), Request::Copy);
    EXPECT_EQ(forms::clipboardKey(Key::Insert, shift), Request::Paste);
    EXPECT_EQ(forms::clipboardKey(Key::Delete, shift), Request::Cut);
    EXPECT_EQ(forms::clipboardKey(Key::Insert, ctrlShift), Request::None);
    EXPECT_EQ(forms::clipboardKey(Key::Delete, ctrlShift), Request::None);
    EXPECT_EQ(forms::clipboardKey(Key::Letter, {false, true, true}, U'v'), Request::None);
    // Counts the combinations clipboardKey accepts.
    int clipboardKeys = 0;
    // Every Key value up to F2, all 16 combinations of the four modifier flags, and a set of
    // letters; a nonzero letter is only tried with Key::Letter.
    for (int k = 0; k <= static_cast<int>(Key::F2); ++k)
        for (int bits = 0; bits < 16; ++bits)
            for (char32_t letter : {U'\0', U'a', U'c', U'h', U'v', U'x', U'C', U'V', U'X', U'1'}) {
                const auto key = static_cast<Key>(k);
                if (key != Key::Letter && letter != 0)
                    continue;
                forms::Modifiers m;
                m.shift = bits & 1;
                m.ctrl = bits & 2;
                m.alt = bits & 4;
                m.altGr = bits & 8;
                Bench b;
                b.prepare(b.box2, "1234", 1, 3);
                // The letter is passed both as the key's character and as the typed character.
                const Request asked = b.key(key, m, letter, letter);
                const Request rule = forms::clipboardKey(key, m, letter);
                // Only key's clipboard requests are compared; EditMenu, Clock and the rest count
                // as None.
                const bool clipboard = asked == Request::Copy || asked == Request::Cut || asked == Request::Paste;
                EXPECT_EQ(clipboard ? asked : Request::None, rule) << "key " << k << " modifiers " << bits << " letter " << letter;
                clipboardKeys += rule != Request::None;
            }
    // Control with c, v or x in either case, with or without Shift, makes 6 × 2 = 12;
    // Control+Insert, Shift+Insert and Shift+Delete bring the total to 15.
    EXPECT_EQ(clipboardKeys, 2 * (2 + 2 + 2) + 3); // C, V, X, either case, with Shift or not; Insert twice, Delete once
}

// The pointer dragged with the left button held selects in the box the press
// focused, from where the press put the caret, as far as the pointer goes.
TEST(Drag, SelectsFromThePressInTheFocusedBoxOnly)
{
    using forms::MouseButton;
    // The press at UTF-16 position 1 of "1234" puts anchor and caret at 1; the drag then moves
    // only the caret, clamped to 0 and 4. Releasing the button, a right or middle press, a press
    // elsewhere, losing the focus, or a disabled box each leave the caret at 1.
    const struct {
        const char* name;
        void (*between)(Bench&); // after the press in box2, before the drag
        int to;                  // the pointer over this UTF-16 position of box2
        int anchor, caret;       // box2's after the drag
    } rows[] = {
        {"rightwards", [](Bench&) {}, 3, 1, 3},
        {"leftwards", [](Bench&) {}, 0, 1, 0},
        {"past the end, the pointer out of the window", [](Bench&) {}, 99, 1, 4},
        {"before the start", [](Bench&) {}, -7, 1, 0},
        {"after the second press of a double click", [](Bench& b) { b.press(b.box2, 2, MouseButton::Left, 3); }, 4, 1, 4},
        {"not once the button is let go", [](Bench& b) { b.release(); }, 3, 1, 1},
        {"not after a right press", [](Bench& b) { b.press(b.box2, 1, MouseButton::Right, 3); }, 3, 1, 1},
        {"not after a middle press", [](Bench& b) { b.press(b.box2, 1, MouseButton::Middle, 3); }, 3, 1, 1},
        {"not after a press on a button", [](Bench& b) { b.press(b.check, 1, MouseButton::Left); }, 3, 1, 1},
        {"not after a press on a disabled box",
         [](Bench& b) {
             b.box1.setEnabled(false);
             b.press(b.box1, 1, MouseButton::Left, 0);
         },
         3, 1, 1},
        {"not once the box has lost the focus", [](Bench& b) { b.tab(); }, 3, 1, 1},
        {"not once the box is disabled", [](Bench& b) { b.box2.setEnabled(false); }, 3, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        b.prepare(b.box2, "1234", 0, 0);
        EXPECT_EQ(b.press(b.box2, 1, MouseButton::Left, 1), forms::Request::None);
        row.between(b);
        b.drag(row.to);
        EXPECT_EQ(b.box2.anchor(), row.anchor);
        EXPECT_EQ(b.box2.caret(), row.caret);
        EXPECT_EQ(b.box2.Text(), "1234");
    }
    // A press in a box that does not take the focus (its own Click moved it on) drags nothing.
    Bench b;
    b.prepare(b.box2, "1234", 0, 0);
    // box3 is given text so that a drag there would have something to select.
    b.box3.setText("56");
    // box3's Click moves the focus on to box1, so the press ends with box3 unfocused.
    b.box3.Click = [&b] { b.box1.setFocus(); };
    b.press(b.box3, 1, MouseButton::Left, 0);
    // The press started no drag.
    EXPECT_EQ(b.dragged(), nullptr);
    b.drag(2);
    EXPECT_EQ(b.box3.selLength(), 0);
    EXPECT_EQ(b.box1.selLength(), 0);
}

// A text dragged from elsewhere is refused wherever it is let go: nothing
// changes, no handler runs, nothing is marked to be drawn again.
TEST(Drop, NoControlTakesADroppedText)
{
    Bench b;
    b.prepare(b.box2, "12", 0, 2);
    // Takes a snapshot of every control's redraw revision, compared afterwards to show that
    // nothing was marked to be drawn again.
    const auto revisions = [&b] {
        std::vector<std::uint64_t> r;
        for (const forms::Control* c : b.controls())
            r.push_back(c->redrawRevision());
        return r;
    };
    const std::vector<std::uint64_t> before = revisions();
    // A short text, 1 << 20 = 1048576 sevens, and a line ending in CR LF, each offered to every
    // control.
    for (const std::string& text : {std::string("34"), std::string(1 << 20, '7'), std::string("file:///tmp/a.txt\r\n")})
        for (forms::Control* c : b.controls()) {
            SCOPED_TRACE(c->name());
            EXPECT_FALSE(b.takesDrop(*c));
            EXPECT_FALSE(b.drop(*c, text));
        }
    EXPECT_EQ(b.box2.Text(), "12");
    EXPECT_EQ(b.box2.anchor(), 0);
    EXPECT_EQ(b.box2.caret(), 2);
    EXPECT_EQ(b.focus(), &b.box2);
    EXPECT_EQ(b.log, Log{});
    EXPECT_EQ(revisions(), before);
}

// A box that loses the focus, however it goes, keeps its selection, shows
// only its caret, and is marked to be drawn again; with the focus back it
// shows the selection again.
TEST(Focus, ABoxThatLosesTheFocusKeepsItsSelectionAndShowsItsCaretOnly)
{
    using forms::MouseButton;
    const struct {
        const char* name;
        void (*away)(Bench&);
        bool enabled; // a disabled box shows its right end
    } rows[] = {
        {"Tab", [](Bench& b) { b.key(forms::Key::Tab, {}); }, true},
        {"Shift+Tab", [](Bench& b) { b.key(forms::Key::Tab, {true, false, false}); }, true},
        {"a click on a button", [](Bench& b) { b.press(b.check, 1, MouseButton::Left); }, true},
        {"a press in another box", [](Bench& b) { b.press(b.box3, 1, MouseButton::Left, 0); }, true},
        {"the logic's setFocus elsewhere", [](Bench& b) { b.box1.setFocus(); }, true},
        {"focus from outside", [](Bench& b) { b.focusFromOutside(b.optionA); }, true},
        {"the box disabled", [](Bench& b) { b.box2.setEnabled(false); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        // "1", emoji, "3", "4": characters 1 to 3 are UTF-16 units 1 to 4.
        b.prepare(b.box2, "1\xF0\x9F\x98\x80" "34", 1, 3);
        EXPECT_EQ(b.box2.shownUtf16().anchor, 1);
        EXPECT_EQ(b.box2.shownUtf16().caret, 4);
        const std::uint64_t before = b.box2.redrawRevision();
        row.away(b);
        EXPECT_NE(b.focus(), &b.box2);
        EXPECT_GT(b.box2.redrawRevision(), before); // drawn again
        EXPECT_EQ(b.box2.anchor(), 1);
        EXPECT_EQ(b.box2.caret(), 3);
        EXPECT_EQ(b.box2.selectedText(), "\xF0\x9F\x98\x80" "3");
        // An enabled box shows its caret alone, at unit 4; a disabled one shows its right end, at
        // 1 + 2 + 1 + 1 = 5 units.
        const int shown = row.enabled ? 4 : 5;
        EXPECT_EQ(b.box2.shownUtf16().anchor, shown);
        EXPECT_EQ(b.box2.shownUtf16().caret, shown);
        // Enabled again so that the disabled row can take the focus back too.
        b.box2.setEnabled(true);
        const std::uint64_t away = b.box2.redrawRevision();
        b.focusFromOutside(b.box2);
        EXPECT_GT(b.box2.redrawRevision(), away);
        EXPECT_EQ(b.box2.shownUtf16().anchor, 1);
        EXPECT_EQ(b.box2.shownUtf16().caret, 4);
    }
}

TEST(EditMenu, CutAndPasteWhileFocusedCopyWheneverSelected)
{
    Bench b;
    b.prepare(b.box2, "1234", 1, 3);
    // Reads the menu's cut, copy and paste offers for a box, with the clipboard either holding
    // text or empty.
    const auto offers = [&](const TextBox& box, bool clip) {
        const forms::EditMenu m = b.editMenu(box, clip ? forms::Clipboard::Text : forms::Clipboard::Empty);
        return std::vector<bool>{m.cut, m.copy, m.paste};
    };
    EXPECT_EQ(offers(b.box2, true), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(offers(b.box2, false), (std::vector<bool>{true, true, false}));
    // A clipboard the platform has not read: Paste is offered, and reads it when chosen.
    EXPECT_TRUE(b.editMenu(b.box2, forms::Clipboard::Unknown).paste);
    // box1 is not focused, so it offers no Paste even with an unread clipboard.
    EXPECT_FALSE(b.editMenu(b.box1, forms::Clipboard::Unknown).paste);
    b.click(b.box1); // box2 keeps its selection without the focus
    // box2, now unfocused, offers only Copy for the selection it keeps; box1, focused with nothing
    // selected, offers only Paste.
    EXPECT_EQ(offers(b.box2, true), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(offers(b.box1, true), (std::vector<bool>{false, false, true}));
    // The menu's Copy takes the box's own selection; the keys', the focused box's.
    EXPECT_EQ(b.copy(b.box2), "23");
    EXPECT_EQ(b.copy(), "");
}

TEST(Accessibility, NamesRolesAndTheLabelThatNamesABox)
{
    Bench b;
    // Captions clock so that box1's name comes from it.
    b.clock.setCaption("Write the first number");
    EXPECT_EQ(b.labelOf(b.box1), &b.clock);
    EXPECT_EQ(b.labelOf(b.box2), nullptr);
    EXPECT_EQ(b.accessibleName(b.box1), "Write the first number");
    // box2 has no naming row, so it has no label and an empty name.
    EXPECT_EQ(b.accessibleName(b.box2), "");
    EXPECT_EQ(b.accessibleName(b.picture), "arrow");
    EXPECT_EQ(b.accessibleName(b.quit), "Quit");
    EXPECT_EQ(b.accessibleRole(b.modes), forms::Role::RadioGroup);
    EXPECT_EQ(b.accessibleRole(b.box1), forms::Role::Entry);
    EXPECT_EQ(b.accessibleRole(b.picture), forms::Role::Image);
    EXPECT_EQ(b.accessibleRole(b.range1), forms::Role::RadioButton);
    EXPECT_EQ(b.accessibleRole(b.quit), forms::Role::PushButton);
    EXPECT_EQ(b.accessibleRole(b.clock), forms::Role::Label);
}

TEST(TextBoxPositions, ADisabledBoxShowsItsRightEndAndNoSelection)
{
    Bench b;
    // Emoji then "123": characters 0 to 2 are UTF-16 units 0 to 3.
    b.prepare(b.box2, "\xF0\x9F\x98\x80" "123", 0, 2);
    EXPECT_EQ(b.box2.shownUtf16().anchor, 0);
    EXPECT_EQ(b.box2.shownUtf16().caret, 3);
    b.box2.setEnabled(false);
    // Once disabled, both sit at the right end: 2 + 3 = 5 units.
    EXPECT_EQ(b.box2.shownUtf16().anchor, 5);
    EXPECT_EQ(b.box2.shownUtf16().caret, 5);
}

} // namespace

namespace {

// UTF-8 at each boundary of its sequence lengths and at every way a sequence
// goes wrong: one U+FFFD for each malformed sequence, as utfcpp mends it.
TEST(Text, Utf8AtEveryBoundary)
{
    const struct {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    } rows[] = {
        {"U+007F, U+0080: one byte, then two", "\x7F\xC2\x80", U"\u007F\u0080"},
        {"U+07FF, U+0800: two bytes, then three", "\xDF\xBF\xE0\xA0\x80", U"\u07FF\u0800"},
        {"U+D7FF and U+E000 about the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"U+FFFF, U+10000: three bytes, then four", "\xEF\xBF\xBF\xF0\x90\x80\x80", U"\uFFFF\U00010000"},
        {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"overlong in two bytes (C0, C1)", "\xC0\xB1\xC1\xBF", U"\uFFFD\uFFFD"},
        {"overlong in three bytes: U+07FF", "\xE0\x9F\xBF", U"\uFFFD"},
        {"overlong in four bytes: U+FFFF", "\xF0\x8F\xBF\xBF", U"\uFFFD"},
        {"encoded surrogates, first and last", "\xED\xA0\x80\xED\xBF\xBF", U"\uFFFD\uFFFD"},
        {"F4 past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"F5, F6, F7 with their continuation bytes", "\xF5\x80\x80\x80" "1\xF6\x80\x80\x80" "2\xF7\xBF\xBF\xBF",
         U"\uFFFD1\uFFFD2\uFFFD"},
        {"F8 and FF, no sequence: each byte alone", "\xF8\x88\x80\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "1\xC3", U"1\uFFFD"},
        {"cut short by a digit", "\xE2\x82" "1\xF0\x9F\x98" "2", U"\uFFFD1\uFFFD2"},
        {"a character and a stray byte after it", "\xC3\xA8\x80", U"\u00E8\uFFFD"},
        {"a malformed sequence takes the continuation bytes after it", "\xC0\xAF\x80\x80" "3", U"\uFFFD3"},
    };
    // Decoding and length must agree on each row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(forms::utf8Decode(row.bytes), row.decoded);
        EXPECT_EQ(forms::utf8Length(row.bytes), static_cast<int>(row.decoded.size()));
    }
}

TEST(Text, Utf8EncodingAtEveryBoundary)
{
    // Code points on each side of the sequence-length and surrogate boundaries; a surrogate or a
    // value past U+10FFFF encodes as the three bytes of U+FFFD.
    const struct {
        char32_t cp;
        std::string bytes;
    } rows[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xD800, "\xEF\xBF\xBD"}, // a surrogate is no character
        {0xDFFF, "\xEF\xBF\xBD"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cp);
        EXPECT_EQ(forms::utf8Encode(row.cp), row.bytes);
    }
}

TEST(Text, Utf16AtEveryBoundary)
{
    const struct {
        const char* name;
        std::u16string units;
        std::u32string decoded;
    } rows[] = {
        {"U+D7FF and U+E000 about the surrogates", u"\xD7FF\xE000", U"\uD7FF\uE000"},
        {"the first pair", u"\xD800\xDC00", U"\U00010000"},
        {"the last pair", u"\xDBFF\xDFFF", U"\U0010FFFF"},
        {"0xDBFF then the first low surrogate", u"\xDBFF\xDC00", U"\U0010FC00"},
        {"0xDBFF alone at the end", u"1\xDBFF", U"1\uFFFD"},
        {"0xDBFF before a digit", u"\xDBFF" "1", U"\uFFFD1"},
        {"0xDBFF before a pair", u"\xDBFF\xDBFF\xDFFF", U"\uFFFD\U0010FFFF"},
        {"two low surrogates", u"\xDC00\xDFFF", U"\uFFFD\uFFFD"},
        {"U+FFFF", u"\xFFFF", U"\uFFFF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A high surrogate with no low one after it gives one U+FFFD, and the units after it are
        // decoded afresh.
        EXPECT_EQ(forms::utf16Decode(row.units), row.decoded);
    }
}

// A box holds one line, whatever the platform's clipboard hands over.
TEST(UserEdits, APasteDropsLineBreaksAndAnOpeningByteOrderMark)
{
    // Each text is pasted into "12" with the caret at 1. CR and LF are removed, so "6\r\n5"
    // inserts "65", giving "1652" with the caret at 3, and "\r\n" alone inserts nothing. The mark
    // is dropped only when it opens the paste; after a "3" it is kept as one character, which puts
    // the caret at 3.
    const struct {
        std::string pasted, text;
        int caret;
    } rows[] = {
        {"6\r\n5", "1652", 3}, {"7\n", "172", 2}, {"\r\n", "12", 1}, {"\xEF\xBB\xBF" "3", "132", 2},
        {"3\xEF\xBB\xBF", "13\xEF\xBB\xBF" "2", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pasted);
        Bench b;
        b.prepare(b.box2, "12", 1, 1);
        b.paste(row.pasted);
        // The box holds the pasted text with its line breaks dropped, and the caret sits after it.
        EXPECT_EQ(b.box2.Text(), row.text);
        EXPECT_EQ(b.box2.caret(), row.caret);
    }
}

} // namespace
