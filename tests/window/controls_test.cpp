// The event rules of the control kinds, on a small window of their own whose
// handlers only record what happens, in order.
#include "window/controls.h"
#include "window/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using forms::TextBox;
using Log = std::vector<std::string>;

// Controls of the drill window, built from their layout rows, wired to a spy.
struct Bench : forms::Window {
    forms::Frame Frame2{*this, "Frame2"};
    forms::OptionButton computer{*this, "computer"};
    forms::OptionButton sceltamia{*this, "sceltamia"};
    forms::CommandButton Azzera{*this, "Azzera"};
    forms::Picture Picture1_0{*this, "Picture1(0)"};
    forms::CommandButton esci{*this, "esci"};
    forms::CommandButton controlla{*this, "controlla"};
    forms::TextBox Text3{*this, "Text3"};
    forms::TextBox Text2{*this, "Text2"};
    forms::TextBox Text1{*this, "Text1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::OptionButton Option3{*this, "Option3"};
    forms::OptionButton Option2{*this, "Option2"};
    forms::OptionButton Option1{*this, "Option1"};
    forms::Label ora{*this, "ora"};
    forms::Timer Timer1{*this, "Timer1"};
    forms::MenuEntry English{*this, "English"};

    // Every handler appends one line here, so a test can compare the whole sequence of events,
    // nested ones included, with one EXPECT_EQ.
    Log log;
    // Empty by default. When set, it runs after the KeyPress line is logged and may rewrite the
    // key code, which the box then acts on; setting it to 0 swallows the key.
    std::function<void(TextBox&, std::int16_t&)> filter; // the key filter under test
    // Runs after the Change line is logged and still inside the setter, so a test can nest further
    // edits.
    std::function<void(TextBox&)> onChange;              // more work inside Change

    Bench() : forms::Window("bench")
    {
        // The tab order keeps the drill window's sequence but drops names that find cannot
        // resolve. Here that leaves Text1, Text2, Text3, controlla, Picture1(0), Azzera, Option1
        // to Option3, sceltamia, computer and esci.
        std::vector<forms::Control*> order;
        for (const std::string& name : forms::tabOrderNames())
            if (forms::Control* c = find(name))
                order.push_back(c);
        setTabOrder(order);
        // Enabled here so the first number box takes clicks, keys and focus like the other two.
        Text1.setEnabled(true); // built disabled in the drill window

        // Click is wired for every control, even those that never raise it, so a test can prove
        // that a click raised nothing.
        for (forms::Control* c : controls())
            c->Click = [this, c] { log.push_back("Click " + c->name()); };
        for (TextBox* b : {&Text1, &Text2, &Text3}) {
            b->KeyPress = [this, b](std::int16_t& key) {
                // Logged before the filter runs, so the line shows the code as pressed and the
                // text before any edit.
                log.push_back("KeyPress " + b->name() + " " + std::to_string(key) + " '" + b->Text() + "'");
                // An empty std::function is skipped here; calling one would throw
                // std::bad_function_call.
                if (filter)
                    filter(*b, key);
            };
            b->Change = [this, b] {
                // Logs the text after the edit, as the setter or the typing left it.
                log.push_back("Change " + b->name() + " '" + b->Text() + "'");
                if (onChange)
                    onChange(*b);
            };
        }
        // The bench has a single timer, so its line carries no name.
        Timer1.Tick = [this] { log.push_back("Tick"); };
        Unloaded = [this] { log.push_back("Unloaded"); };
    }

    // The box focused by a click, holding `text`, anchor and caret as given.
    void prepare(TextBox& box, const std::string& text, int anchor, int caret)
    {
        // The click gives the box the focus so later typing reaches it. It also logs a Click, and
        // setText logs a Change; the clear below wipes both.
        click(box);
        box.setText(text);
        // setText leaves the caret at 0, so the anchor is placed first without extending, then the
        // caret is moved with extending. Anchor 4 and caret 1 select characters 1 to 4 leftwards.
        moveCaret(anchor, false);
        moveCaret(caret, true);
        log.clear();
    }
};

TEST(TextSetter, ChangeRunsAtOnceNestedAndOnlyForADifferentText)
{
    Bench b;
    // Text1's handler sets Text2 from inside its own Change, to check that the inner Change runs
    // to its end before the outer one goes on.
    b.onChange = [&](TextBox& box) {
        if (&box == &b.Text1) {
            b.Text2.setText("x"); // nested one level deeper
            b.log.push_back("Text1 Change ends");
        }
    };
    b.log.push_back("before");
    b.Text1.setText("5");
    b.log.push_back("after");
    // Change is raised at once inside setText, not queued: the nested Text2 line comes before
    // "Text1 Change ends".
    EXPECT_EQ(b.log, (Log{"before", "Change Text1 '5'", "Change Text2 'x'", "Text1 Change ends", "after"}));

    // Setting each box to the text it already holds raises no Change.
    b.log.clear();
    b.Text1.setText("5");
    b.Text2.setText("x");
    b.Text3.setText(" "); // the text it was built with
    EXPECT_TRUE(b.log.empty());

    // A Change handler that empties its own box runs once more on the empty
    // box; setting "" again there raises nothing, so it ends.
    b.onChange = [&](TextBox& box) { box.setText(""); };
    // Trace: setText("7") logs Change '7' and the handler sets "". That logs Change '', whose
    // handler sets "" again, which equals the text, so nothing more is raised.
    b.Text3.setText("7");
    EXPECT_EQ(b.log, (Log{"Change Text3 '7'", "Change Text3 ''"}));
    EXPECT_EQ(b.Text3.Text(), "");
}

TEST(TextSetter, PutsTheCaretAtTheStart)
{
    Bench b;
    b.click(b.Text2);
    // Unlike typing, the setter leaves the caret at 0 rather than after the text, so the '3' goes
    // in front.
    b.Text2.setText("12");
    EXPECT_EQ(b.Text2.caret(), 0);
    b.type('3');
    EXPECT_EQ(b.Text2.Text(), "312");
}

// anchor and caret mark the selection before the key, and a null filter leaves the code untouched.
// expected and expectedCaret describe the box after the key.
struct TypeCase {
    const char* name;
    std::string text;
    int anchor, caret;
    std::function<void(TextBox&, std::int16_t&)> filter;
    std::uint16_t code;
    std::string expected;
    int expectedCaret;
};

TEST(Typing, KeyPressRunsFirstThenTheBoxActsOnTheCodeLeft)
{
    // 46 is the ASCII code of the full stop, 8 that of backspace.
    const auto dotIsBackspace = [](TextBox&, std::int16_t& k) { if (k == 46) k = 8; };
    const auto swallow = [](TextBox&, std::int16_t& k) { k = 0; };
    const auto letterToSeven = [](TextBox&, std::int16_t& k) { if (k == 'a') k = '7'; };
    // Example: "12345" with anchor 1 and caret 3 selects "23". Typing '9' replaces it, giving
    // "1945" with the caret at 2, just after the 9.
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
    // Each case runs on a fresh bench, so no filter, text or log carries over.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.prepare(b.Text2, c.text, c.anchor, c.caret);
        b.filter = c.filter;
        b.type(c.code);
        // The KeyPress line carries the code as sent, cast to the handler's 16-bit type, and the
        // text before the key; for 0xE8 that is 232.
        Log expected{"KeyPress Text2 " + std::to_string(static_cast<std::int16_t>(c.code)) + " '" + c.text + "'"};
        // A Change is expected only when the text differs, so the same-character case and every
        // ignored or swallowed code log KeyPress alone.
        if (c.expected != c.text)
            expected.push_back("Change Text2 '" + c.expected + "'");
        EXPECT_EQ(b.log, expected);
        EXPECT_EQ(b.Text2.Text(), c.expected);
        EXPECT_EQ(b.Text2.caret(), c.expectedCaret);
        // Every case ends with no selection; the same-character case starts with one and still
        // drops it.
        EXPECT_EQ(b.Text2.selLength(), 0);
    }
}

TEST(Typing, ABoxDisabledByItsOwnKeyPressTakesNoEdit)
{
    Bench b;
    b.prepare(b.Text3, "1", 1, 1);
    // The filter disables the box during its own KeyPress. The box then skips the edit, so no
    // Change follows.
    b.filter = [](TextBox& box, std::int16_t&) { box.setEnabled(false); };
    b.type('2');
    EXPECT_EQ(b.Text3.Text(), "1");
    EXPECT_EQ(b.log, (Log{"KeyPress Text3 50 '1'"}));
}

TEST(SelStart, PutsTheCaretAndClearsTheSelection)
{
    Bench b;
    // Anchor 1 and caret 4 select "234", which the assert confirms before setSelStart drops the
    // selection.
    b.prepare(b.Text2, "12345", 1, 4);
    ASSERT_EQ(b.Text2.selLength(), 3);
    b.Text2.setSelStart(2);
    EXPECT_EQ(b.Text2.selStart(), 2);
    EXPECT_EQ(b.Text2.selLength(), 0);
    b.type('9');
    // With the selection gone, the '9' is inserted at 2 rather than replacing anything.
    EXPECT_EQ(b.Text2.Text(), "129345");

    b.Text2.setSelStart(0);
    b.type('0');
    EXPECT_EQ(b.Text2.Text(), "0129345");

    // "0129345" has 7 characters, so 99 is clamped to 7.
    b.Text2.setSelStart(99); // past the end: at the end
    EXPECT_EQ(b.Text2.caret(), 7);
}

TEST(UserEdits, PasteDeleteAndCutDoNotPassKeyPress)
{
    Bench b;
    b.prepare(b.Text2, "12", 2, 2);
    // Paste bypasses KeyPress, so no filter is consulted and the full stop stays. The caret ends
    // after the pasted text, at 4.
    b.paste("3.");
    EXPECT_EQ(b.Text2.Text(), "123.");
    EXPECT_EQ(b.Text2.caret(), 4);

    b.moveCaret(0, false);
    // Removes the character after the caret, the '1'.
    b.deleteForward();
    EXPECT_EQ(b.Text2.Text(), "23.");

    b.moveCaret(1, false);
    b.moveCaret(3, true);
    // Characters 1 to 3 are "3.", and the '9' replaces them.
    b.paste("9"); // over the selection
    EXPECT_EQ(b.Text2.Text(), "29");

    b.moveCaret(0, false);
    b.moveCaret(1, true);
    b.cut();
    EXPECT_EQ(b.Text2.Text(), "9");

    // One Change per edit, and no KeyPress line at all.
    EXPECT_EQ(b.log, (Log{"Change Text2 '123.'", "Change Text2 '23.'", "Change Text2 '29'", "Change Text2 '9'"}));
}

TEST(OptionGroups, SelectingOneClearsTheOthersOfItsFrameOnly)
{
    Bench b;
    // Option1 to Option3 and the pair computer and sceltamia sit in different frames, so each
    // group keeps its own selection.
    b.click(b.Option1);
    b.click(b.computer);
    b.click(b.Option2);
    EXPECT_FALSE(b.Option1.Value());
    EXPECT_TRUE(b.Option2.Value());
    EXPECT_FALSE(b.Option3.Value());
    EXPECT_TRUE(b.computer.Value()); // another frame, another group
    EXPECT_FALSE(b.sceltamia.Value());

    // Clicking an option that is already selected still raises Click, and it stays selected.
    b.click(b.Option2); // already selected: Click again
    EXPECT_TRUE(b.Option2.Value());
    EXPECT_EQ(b.log, (Log{"Click Option1", "Click computer", "Click Option2", "Click Option2"}));

    b.log.clear();
    // Clearing through the setter raises no Click, and it can leave a group with nothing selected.
    b.Option2.setValue(false);
    b.computer.setValue(false);
    EXPECT_FALSE(b.Option2.Value());
    EXPECT_FALSE(b.computer.Value());
    EXPECT_TRUE(b.log.empty());
}

TEST(NoInput, DisabledHiddenOrInAHiddenFrame)
{
    struct Case {
        const char* name;
        std::function<forms::Control&(Bench&)> setUp; // returns the control put out of reach
    };
    const Case cases[] = {
        {"disabled button", [](Bench& b) -> forms::Control& { b.Azzera.setEnabled(false); return b.Azzera; }},
        {"disabled box", [](Bench& b) -> forms::Control& { b.Text2.setEnabled(false); return b.Text2; }},
        {"hidden option", [](Bench& b) -> forms::Control& { b.Option1.setVisible(false); return b.Option1; }},
        {"option in a hidden frame", [](Bench& b) -> forms::Control& { b.Frame1.setVisible(false); return b.Option1; }},
        {"option in the other hidden frame", [](Bench& b) -> forms::Control& { b.Frame2.setVisible(false); return b.computer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // The focus starts on esci, outside both frames, so a refused click should leave it there.
        b.click(b.esci);
        // setUp runs after the focus is placed, so the target loses its reach while another
        // control holds the focus.
        forms::Control& target = c.setUp(b);
        b.log.clear();

        b.click(target);
        EXPECT_TRUE(b.log.empty());
        EXPECT_EQ(b.focus(), &b.esci);
        if (target.kind() == forms::Kind::OptionButton) {
            EXPECT_FALSE(static_cast<forms::OptionButton&>(target).Value());
        }
        if (target.kind() == forms::Kind::TextBox) {
            // Only a box is given a direct setFocus call here, and even that must not move the
            // focus to it.
            static_cast<TextBox&>(target).setFocus();
            EXPECT_EQ(b.focus(), &b.esci);
        }
        // One tab per entry of the order makes a whole round, so every reachable control holds the
        // focus once and the target never does.
        for (std::size_t i = 0; i < b.tabOrder().size(); ++i) {
            b.tab();
            EXPECT_NE(b.focus(), &target);
        }
        // A space presses whatever button holds the focus, so some Click may be logged, but never
        // the target's.
        b.type(' '); // wherever the focus is, never into the target
        EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Click " + target.name()), 0);
    }
}

TEST(NoInput, KeysToABoxStopOnceItIsDisabled)
{
    Bench b;
    // Text3 holds the focus when it is disabled, so the focus moves on and the key and paste land
    // elsewhere; no log line may name Text3.
    b.prepare(b.Text3, "", 0, 0);
    b.Text3.setEnabled(false);
    b.type('4');
    b.paste("4");
    EXPECT_EQ(b.Text3.Text(), "");
    EXPECT_EQ(std::count_if(b.log.begin(), b.log.end(),
                            [](const std::string& s) { return s.find("Text3") != std::string::npos; }),
              0);
}

TEST(Focus, AClickGivesTheFocusAndTabRaisesNoClick)
{
    Bench b;
    b.click(b.Text2);
    EXPECT_EQ(b.focus(), &b.Text2);
    // A picture takes the focus and raises Click like a button does.
    b.click(b.Picture1_0);
    EXPECT_EQ(b.focus(), &b.Picture1_0);
    // Neither the label nor the frame changes the focus or logs anything.
    b.click(b.ora); // labels take no click and no focus
    b.click(b.Frame1);
    b.click(b.English); // a menu entry raises Click and leaves the focus
    EXPECT_EQ(b.focus(), &b.Picture1_0);
    EXPECT_EQ(b.log, (Log{"Click Text2", "Click Picture1(0)", "Click English"}));

    b.log.clear();
    std::vector<forms::Control*> visited;
    // Tabbing forward a full round records every stop, and tabbing back the same number of times
    // must return to the start.
    for (std::size_t i = 0; i < b.tabOrder().size(); ++i) {
        b.tab();
        visited.push_back(b.focus());
    }
    for (std::size_t i = 0; i < b.tabOrder().size(); ++i)
        b.tab(true);
    // Tab moves the focus without any Click, in either direction.
    EXPECT_TRUE(b.log.empty());
    EXPECT_EQ(b.focus(), &b.Picture1_0); // a whole round each way
    // Every control of the order was visited once.
    std::vector<forms::Control*> order = b.tabOrder();
    // Sorting both lists makes the check "the same controls, each once", since the visits start
    // after Picture1(0) rather than at the head of the order.
    std::sort(order.begin(), order.end());
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, order);
}

TEST(Focus, MovesOnWhenTheFocusedControlCanNoLongerTakeIt)
{
    Bench b;
    b.click(b.Text2);
    // Disabling the focused box moves the focus to the next control in the tab order, Text3.
    b.Text2.setEnabled(false);
    EXPECT_EQ(b.focus(), &b.Text3);

    b.click(b.Option2);
    // The focus skips the hidden Option3 as well and lands on sceltamia, the next control in the
    // order.
    b.Frame1.setVisible(false); // Option2 and Option3 go with it
    EXPECT_EQ(b.focus(), &b.sceltamia);

    b.click(b.esci);
    b.log.clear();
    b.esci.setEnabled(false); // the last of the order: round to the first
    EXPECT_EQ(b.focus(), &b.Text1);
    EXPECT_TRUE(b.log.empty());

    // Disabling one after another walks the focus down the order.
    b.Text1.setEnabled(false);
    // Text1 and Text2 are both disabled, hence Text3; the next steps go on to controlla, then
    // Picture1(0).
    EXPECT_EQ(b.focus(), &b.Text3);
    b.Text3.setEnabled(false);
    EXPECT_EQ(b.focus(), &b.controlla);
    b.controlla.setEnabled(false);
    EXPECT_EQ(b.focus(), &b.Picture1_0);
    // Azzera is now disabled, Frame2 hides sceltamia and computer, Frame1 still hides the options
    // and esci is disabled. That leaves Picture1(0) alone, so tab keeps the focus on it.
    b.Azzera.setEnabled(false);
    b.Frame2.setVisible(false);
    b.tab();
    EXPECT_EQ(b.focus(), &b.Picture1_0); // the only one left
    EXPECT_TRUE(b.log.empty());
}

TEST(Buttons, SpaceAndEnterPressTheFocusedButton)
{
    struct Case {
        std::uint16_t code;
        bool presses;
    };
    // 32 is space and 13 is Enter, and both press the button. 'a', 8 (backspace) and 9 (the tab
    // character sent as a key) press nothing.
    const Case cases[] = {{32, true}, {13, true}, {'a', false}, {8, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Bench b;
        b.click(b.Azzera);
        b.log.clear();
        b.type(c.code);
        EXPECT_EQ(b.log, c.presses ? Log{"Click Azzera"} : Log{});

        // The click selects Option1, then tab moves to Option2 without selecting it, so only the
        // key can move the selection.
        b.click(b.Option1);
        b.tab(); // to Option2, raising nothing
        ASSERT_EQ(b.focus(), &b.Option2);
        b.log.clear();
        b.type(c.code);
        // A press selects Option2 and clears Option1 in the same frame; any other key leaves
        // Option1 selected.
        EXPECT_EQ(b.Option2.Value(), c.presses);
        EXPECT_EQ(b.Option1.Value(), !c.presses);
        EXPECT_EQ(b.log, c.presses ? Log{"Click Option2"} : Log{});
    }
}

TEST(Timers, TickOnlyWithAnInterval)
{
    Bench b;
    // With an interval of 0, tick raises nothing.
    EXPECT_EQ(b.Timer1.Interval(), 0); // as built
    b.tick();
    EXPECT_TRUE(b.log.empty());
    b.Timer1.setInterval(1000);
    b.tick();
    b.tick();
    EXPECT_EQ(b.log, (Log{"Tick", "Tick"}));
    // Setting the interval back to 0 stops Tick again, so the log stays at two lines.
    b.Timer1.setInterval(0);
    b.tick();
    EXPECT_EQ(b.log.size(), 2u);
}

TEST(Unload, StopsAllInputAndRaisesUnloadedOnce)
{
    // Both ways of ending, the close box and the unload call, must behave alike.
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box" : "unload");
        Bench b;
        // A running timer and a focused box let the checks below cover a timer that would tick and
        // a focus that must be dropped.
        b.Timer1.setInterval(1000);
        b.click(b.Text2);
        b.log.clear();
        if (byCloseBox)
            b.close();
        else
            b.unload();
        EXPECT_TRUE(b.unloaded());
        EXPECT_EQ(b.focus(), nullptr);

        // Every kind of input after unloading is ignored, including a second unload and close, so
        // Unloaded stays the only line.
        b.click(b.esci);
        b.click(b.Option1);
        b.click(b.English);
        b.Text2.setFocus();
        b.tab();
        b.type('5');
        b.paste("5");
        b.tick();
        b.unload();
        b.close();
        EXPECT_EQ(b.log, (Log{"Unloaded"}));
        EXPECT_EQ(b.focus(), nullptr);
        // The click on Option1 after unloading did not select it.
        EXPECT_FALSE(b.Option1.Value());
    }
}

} // namespace
