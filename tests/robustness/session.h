#pragma once
// A session on the drill window played from a stream of bytes: the actions
// that tests/robustness/actions.h draws from the stream, played one by one.
// After every step the rules that the window keeps whatever the user does
// are checked, and what the step did is compared with what the session's own
// models (model.h) expect of it: the caret and the selection of every box,
// the text an edit leaves, the characters a text decodes to, how numbers are
// written, what the screen reader is told, where the menu bar's keys put the
// focus. The first rule broken ends the session.
//
// The seeded sessions of the test suite feed it random bytes; the fuzz target
// feeds it the fuzzer's bytes. No gtest here, so both can use it.
#include "tests/robustness/actions.h"
#include "tests/robustness/model.h"
#include "tests/support/drill.h"
#include "window/layout.h"
#include "window/narration.h"

#include <cmath>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace robustness {

class Session {
public:
    // `trace`: write each step to stderr as it is played.
    // Every box's KeyPress is watched: the code it was given and the code it left.
    explicit Session(bool trace = false) : trace_(trace)
    {
        for (forms::TextBox* box : boxes())
            box->KeyPress = [this, inner = box->KeyPress](std::int16_t& key) {
                keysSeen_ += static_cast<char16_t>(key);
                if (inner)
                    inner(key);
                keyLeft_ = static_cast<char16_t>(key);
            };
        const sottrazione& w = *d_;
        readCaptions_ = {w.messGiusto.Caption(), w.messaggio.Caption(), w.primoaddendo.Caption(),
                         w.secondoaddendo.Caption()};
    }

    // Plays the stream to its end, or to the first broken rule, which it returns
    // ("" when every rule held).
    std::string play(const std::uint8_t* data, std::size_t size)
    {
        Bytes in(data, size);
        while (!in.done()) {
            std::string broken;
            try {
                broken = step(in);
            } catch (const std::exception& e) { // the window never throws at its user
                broken = std::string("threw: ") + e.what();
            }
            if (!broken.empty())
                return "step " + std::to_string(steps_) + " (" + described() + "): " + broken;
        }
        return {};
    }

    std::size_t steps() const { return steps_; }
    sottrazione& window() { return *d_; }
    // Handlers that ran in this session, once each, in the order first seen.
    const std::vector<std::string>& handlersSeen() const { return seen_; }
    bool rightAnswerSeen() const { return rightAnswerSeen_; }

private:
    using W = sottrazione;

    std::vector<forms::TextBox*> boxes() { return {&d_->Text1, &d_->Text2, &d_->Text3}; }

    enum class Act { Click, Type, Commit, Tab, Paste, Edit, Tick, Close, Menu };

    // The menu bar as the session sees it: F10 or Alt alone reach its first
    // entry from wherever the focus is; the arrows, Home and End move along
    // its entries, round at the ends; Enter and Space click the entry;
    // Escape, F10 and Alt alone give the focus back (to the control that had
    // it, or the first of the tab order that can take it); a click on a
    // control that takes input, a Space, Enter or Escape typed, a focus from
    // outside on a control that can take it leave it; nothing else does.
    struct Bar {
        bool in = false;
        forms::MenuEntry* entry = nullptr;
        forms::Control* before = nullptr;
    };
    Bar bar_;

    std::vector<forms::MenuEntry*> menuEntries()
    {
        std::vector<forms::MenuEntry*> entries;
        for (const forms::MenuRow& m : menuRows())
            entries.push_back(forms::as<forms::MenuEntry>(d_->find(m.name)));
        return entries;
    }
    // Where the focus goes back to from the bar.
    forms::Control* focusBack()
    {
        if (bar_.before && bar_.before->canFocus())
            return bar_.before;
        for (const std::string& name : tabOrderNames())
            if (forms::Control* c = d_->find(name); c && c->canFocus())
                return c;
        return nullptr;
    }
    // The bar left after a code typed there (Space or Enter click, Escape leaves).
    void typedInBar(char32_t code)
    {
        const char32_t c = model::isCharacter(code) ? code : model::replacement;
        if (c == 32 || c == 13 || c == 27)
            bar_.in = false;
    }

    struct Before {
        std::int16_t domande, errori;
        long elapsed;
        forms::Control* focus;
        bool unloaded;
        std::uint64_t revisions;
        char32_t typed = 0;        // the key typed, for a typed key
        std::size_t pasted = 0;    // characters pasted or committed
        bool pressesButton = false; // a commit holding Space or Enter while a button has the focus
        std::vector<model::Box> box; // each box's text, anchor and caret
        std::vector<int> lengths;    // each box's length as it kept it
        int edited = -1;             // the box that has the focus and takes input, if any
        bool predicted = false;      // the step's own edit of that box is known:
        model::Box expected;         // what it leaves there
    };

    static long elapsedOf(const W& w) { return static_cast<long>(w.minuti) * 60 + w.secondi; }
    static constexpr long frozen = 32767L * 60 + 59;

    std::uint64_t revisionSum()
    {
        std::uint64_t s = 0;
        for (forms::Control* c : d_->controls())
            s += c->redrawRevision();
        return s;
    }

    Before snapshot()
    {
        W& w = *d_;
        Before b{w.contaDomande, w.contaErrori, elapsedOf(w), w.focus(), w.unloaded(), revisionSum(), 0, 0, false,
                 {}, {}, -1, false, {}};
        const auto bx = boxes();
        b.box.reserve(bx.size());
        for (std::size_t i = 0; i < bx.size(); ++i) {
            b.box.push_back({bx[i]->Text(), bx[i]->anchor(), bx[i]->caret()});
            b.lengths.push_back(bx[i]->length());
            if (w.focus() == bx[i] && bx[i]->takesInput())
                b.edited = static_cast<int>(i);
        }
        d_.handlers.clear();
        keysSeen_.clear();
        return b;
    }

    // A box's number as the child wrote it, read here without the window's
    // helpers: digits only, at most fifteen of them, else nothing.
    static bool ownValue(const std::string& text, double& value)
    {
        if (text.size() > 15 || !digitsOnly(text))
            return false;
        value = 0;
        for (const char c : text)
            value = value * 10 + (c - '0');
        return true;
    }

    // One user action from the stream, then the checks. "" if every rule held.
    std::string step(Bytes& in)
    {
        W& w = *d_;
        ++steps_;
        doing_ = nextAction(in, w);
        key_ = 0;
        const Action& a = doing_;
        using K = Action::Kind;
        switch (a.kind) {
        case K::Click: {
            if (!a.control)
                return {};
            if (trace_)
                note();
            Before b = snapshot();
            const bool tookInput = a.control->takesInput();
            w.click(*a.control);
            if (tookInput)
                bar_.in = false;
            return checked(Act::Click, b, a.control, tookInput);
        }
        case K::Commit: {
            const bool utf16 = !a.text16.empty();
            if (trace_)
                note();
            Before b = snapshot();
            const std::u32string points = utf16 ? model::utf16Points(a.text16) : model::utf8Points(a.text);
            const std::u32string decoded = utf16 ? forms::utf16Decode(a.text16) : forms::utf8Decode(a.text);
            if (decoded != points)
                return "the commit decodes to " + codes(decoded) + ", not to " + codes(points);
            b.pasted = points.size();
            b.pressesButton = (b.focus && (b.focus->kind() == forms::Kind::CommandButton
                                           || b.focus->kind() == forms::Kind::OptionButton
                                           || b.focus->kind() == forms::Kind::MenuEntry))
                              && points.find_first_of(U" \r") != std::u32string::npos;
            if (utf16)
                w.typeText(a.text16);
            else
                w.typeText(a.text);
            for (const char32_t cp : points)
                if (bar_.in)
                    typedInBar(cp);
            if (std::string broken = keysOfCommit(b, points); !broken.empty())
                return broken;
            return checked(Act::Commit, b);
        }
        case K::Type:
            for (; key_ < a.keys.size(); ++key_) {
                const char32_t key = a.keys[key_];
                if (trace_)
                    note();
                Before b = snapshot();
                w.type(key);
                b.typed = key;
                if (bar_.in)
                    typedInBar(key);
                if (std::string broken = checked(Act::Type, b); !broken.empty())
                    return broken;
            }
            return {};
        case K::Tab: {
            if (trace_)
                note();
            Before b = snapshot();
            w.tab(a.back);
            return checked(Act::Tab, b);
        }
        case K::Paste: {
            if (trace_)
                note();
            Before b = snapshot();
            const std::u32string points = model::utf8Points(a.text);
            if (forms::utf8Decode(a.text) != points)
                return "the paste reads as " + codes(forms::utf8Decode(a.text)) + ", not as " + codes(points);
            const std::string kept = model::pasted(a.text);
            if (forms::pastedText(a.text) != kept)
                return "the paste keeps " + codes(forms::utf8Decode(forms::pastedText(a.text))) + ", not "
                       + codes(model::utf8Points(kept));
            b.pasted = model::utf8Points(kept).size();
            if (b.edited >= 0) {
                // An empty paste changes nothing, not even a selection.
                b.predicted = true;
                b.expected = b.box[static_cast<std::size_t>(b.edited)];
                if (!kept.empty())
                    b.expected.insert(kept);
            }
            w.paste(a.text);
            return checked(Act::Paste, b);
        }
        case K::CaretKeys:
            for (; key_ < a.caretKeys.size(); ++key_) {
                const auto [key, extend] = a.caretKeys[key_];
                if (trace_)
                    note();
                Before b = snapshot();
                if (b.edited >= 0) {
                    b.predicted = true;
                    (b.expected = b.box[static_cast<std::size_t>(b.edited)]).key(static_cast<int>(key), extend);
                }
                w.caretKey(key, extend);
                if (std::string broken = checked(Act::Edit, b); !broken.empty())
                    return broken;
            }
            return {};
        case K::Delete:
        case K::Cut:
        case K::MoveCaret:
        case K::SelectAll:
        case K::FocusFromOutside: {
            if (trace_)
                note();
            Before b = snapshot();
            if (b.edited >= 0) {
                b.predicted = true;
                model::Box& e = b.expected = b.box[static_cast<std::size_t>(b.edited)];
                if (a.kind == K::Delete)
                    e.erase(+1);
                else if (a.kind == K::Cut)
                    e.erase(0);
                else if (a.kind == K::MoveCaret)
                    e.moveTo(a.position, a.extend);
                else if (a.kind == K::SelectAll)
                    e.selectAll();
            }
            if (a.kind == K::Delete)
                w.deleteForward();
            else if (a.kind == K::Cut)
                w.cut();
            else if (a.kind == K::MoveCaret)
                w.moveCaret(a.position, a.extend);
            else if (a.kind == K::SelectAll)
                w.selectAll();
            else
                w.focusFromOutside(*a.control);
            if (a.kind == K::FocusFromOutside && bar_.in) {
                if (auto* entry = forms::as<forms::MenuEntry>(a.control))
                    bar_.entry = entry;
                else if (a.control->canFocus())
                    bar_.in = false;
            }
            if (a.kind == K::FocusFromOutside && w.focus() != b.focus && w.focus() != a.control)
                return "focus from outside went to neither " + a.control->name() + " nor stayed";
            if (a.kind == K::FocusFromOutside && w.focus() == a.control && !a.control->canFocus() && !bar_.in)
                return "focus from outside went to " + a.control->name() + ", which cannot take it";
            return checked(Act::Edit, b);
        }
        case K::Tick:
            if (trace_)
                note();
            for (unsigned i = 0; i < a.ticks; ++i) {
                Before b = snapshot();
                w.tick();
                if (std::string broken = checkTick(b); !broken.empty())
                    return broken;
                if (std::string broken = checkAlways(); !broken.empty())
                    return broken;
            }
            return {};
        case K::Close: {
            if (trace_)
                note();
            Before b = snapshot();
            w.close();
            bar_.in = false;
            return checked(Act::Close, b);
        }
        case K::MenuKeys:
            for (; key_ < a.menuKeys.size(); ++key_) {
                if (trace_)
                    note();
                if (std::string broken = menuKey(a.menuKeys[key_]); !broken.empty())
                    return broken;
            }
            return {};
        }
        return {};
    }

    // One of the menu bar's keys, played and judged.
    std::string menuKey(MenuKey k)
    {
        W& w = *d_;
        using Key = forms::Key;
        const forms::Modifiers none{}, alt{false, false, true};
        Before b = snapshot();
        const bool wasIn = bar_.in && !w.unloaded();
        const int caret = static_cast<int>(k) - static_cast<int>(MenuKey::Left); // Left, Right, Home, End: 0..3
        const bool caretKey = caret >= 0 && caret < 4;
        if (!wasIn && b.edited >= 0 && caretKey) {
            b.predicted = true;
            (b.expected = b.box[static_cast<std::size_t>(b.edited)]).key(caret, false);
        }
        switch (k) {
        case MenuKey::F10: w.key(Key::F10, none); break;
        case MenuKey::Alt:
            w.key(Key::Alt, alt);
            w.keyUp(Key::Alt);
            break;
        case MenuKey::AltDigit:
            w.key(Key::Alt, alt);
            w.key(Key::Letter, alt, U'4', U'4');
            w.keyUp(Key::Alt);
            break;
        case MenuKey::Left: w.key(Key::Left, none); break;
        case MenuKey::Right: w.key(Key::Right, none); break;
        case MenuKey::Home: w.key(Key::Home, none); break;
        case MenuKey::End: w.key(Key::End, none); break;
        case MenuKey::Enter: w.key(Key::Enter, none); break;
        case MenuKey::Space: w.type(32); break;
        case MenuKey::Escape: w.key(Key::Escape, none); break;
        }
        if (b.unloaded)
            return checked(Act::Menu, b);
        const bool toggles = k == MenuKey::F10 || k == MenuKey::Alt;
        if (!wasIn) {
            if (toggles) {
                bar_ = {true, menuEntries().front(), b.focus};
                return checked(Act::Menu, b);
            }
            if (caretKey)
                return checked(Act::Edit, b);
            if (k == MenuKey::AltDigit)
                return checked(Act::Menu, b);
            b.typed = k == MenuKey::Enter ? 13 : k == MenuKey::Space ? 32 : 27; // the keys they always were
            return checked(Act::Type, b);
        }
        if (k == MenuKey::Enter || k == MenuKey::Space) {
            forms::MenuEntry* clicked = bar_.entry;
            bar_.in = false;
            return checked(Act::Click, b, clicked, true);
        }
        if (toggles || k == MenuKey::Escape) {
            forms::Control* back = focusBack();
            bar_.in = false;
            if (w.focus() != back)
                return "the menu bar gave the focus to " + (w.focus() ? w.focus()->name() : std::string("nothing"))
                       + ", not to " + (back ? back->name() : std::string("nothing"));
        } else if (caretKey) {
            const std::vector<forms::MenuEntry*> entries = menuEntries();
            const int n = static_cast<int>(entries.size());
            const int at = static_cast<int>(std::find(entries.begin(), entries.end(), bar_.entry) - entries.begin());
            bar_.entry = entries[static_cast<std::size_t>(caret == 0 ? (at + n - 1) % n : caret == 1 ? (at + 1) % n
                                                          : caret == 2 ? 0 : n - 1)];
        }
        return checked(Act::Menu, b);
    }

    std::string checked(Act act, const Before& b, forms::Control* clicked = nullptr, bool tookInput = false)
    {
        // A commit that presses a button may press it again and again, each
        // time judged alone by the rules for a typed key: only what always
        // holds is checked after it.
        if (act == Act::Commit && b.pressesButton)
            return checkAlways();
        if (std::string broken = checkStep(act, b, clicked, tookInput); !broken.empty())
            return broken;
        return checkAlways();
    }

    void note() const { std::fprintf(stderr, "  %zu: %s\n", steps_, described().c_str()); }

    // What the step being played does, in words.
    std::string described() const { return robustness::described(doing_, key_); }

    // The 16-bit code KeyPress is given for a code point typed.
    static char16_t keyCode(char32_t typed)
    {
        const char32_t c = model::isCharacter(typed) ? typed : model::replacement;
        return static_cast<char16_t>(c <= 0xFFFF ? c : model::replacement);
    }

    // A commit types its characters in order: the box that had the focus gets
    // the first; the rest go wherever the focus is, or nowhere.
    std::string keysOfCommit(const Before& b, const std::u32string& points) const
    {
        std::u16string all;
        for (const char32_t cp : points)
            all += keyCode(cp);
        std::size_t at = 0;
        for (const char16_t k : keysSeen_) {
            at = all.find(k, at);
            if (at == std::u16string::npos)
                return "KeyPress saw " + codes({keysSeen_.begin(), keysSeen_.end()}) + " for a commit of "
                       + codes(points);
            ++at;
        }
        if (b.edited >= 0 && !all.empty() && (keysSeen_.empty() || keysSeen_[0] != all[0]))
            return "the box with the focus did not get the commit's first character " + codes({all[0]});
        return {};
    }

    // Each box's caret and selection after a step. The box the user edited
    // holds what the model's edit left, its caret after it, unless its Change
    // handler then put the caret at the start or replaced the text; any other
    // box keeps its text, caret and selection, unless a handler set its text
    // or put its caret at the start (the window's handlers put it nowhere else).
    // A commit is left out: its characters go one after another to whichever
    // box has the focus, with handlers in between.
    std::string checkBoxes(Act act, const Before& b, const model::Box* predicted)
    {
        if (act == Act::Commit)
            return {};
        const auto bx = boxes();
        for (std::size_t i = 0; i < bx.size(); ++i) {
            const model::Box& was = b.box[i];
            struct {
                const std::string& text;
                int anchor, caret;
            } const now{bx[i]->Text(), bx[i]->anchor(), bx[i]->caret()};
            auto same = [&now](const model::Box& m) { return now.anchor == m.anchor && now.caret == m.caret && now.text == m.text; };
            const bool edited = static_cast<int>(i) == b.edited;
            const model::Box& expected = edited && predicted ? *predicted : was;
            auto wrong = [&](const std::string& why) {
                return bx[i]->name() + " " + why + ": " + shown(now.text) + " anchor " + std::to_string(now.anchor)
                       + " caret " + std::to_string(now.caret) + ", expected " + shown(expected.text) + " anchor "
                       + std::to_string(expected.anchor) + " caret " + std::to_string(expected.caret) + " (it was "
                       + shown(was.text) + " " + std::to_string(was.anchor) + "-" + std::to_string(was.caret) + ")";
            };
            const bool atStart = now.anchor == 0 && now.caret == 0;
            if (edited && predicted && expected.text == was.text) {
                if (!same(expected)) // no Change, so no handler either
                    return wrong("is not as an edit that changes no text leaves it");
                continue;
            }
            if (now.text != expected.text) {
                if (d_.handlers.empty())
                    return wrong("holds another text");
                if (!atStart)
                    return wrong("had its text set, yet its caret is not at the start");
            } else if (!same(expected) && !(atStart && !d_.handlers.empty())) {
                return wrong("has its caret or selection elsewhere");
            }
        }
        return {};
    }

    static bool digitsOnly(const std::string& s)
    {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    bool ran(const char* handler) const
    {
        return std::find(d_.handlers.begin(), d_.handlers.end(), handler) != d_.handlers.end();
    }

    // What the step did, judged against what the user did.
    std::string checkStep(Act act, const Before& b, forms::Control* clicked, bool clickedTookInput)
    {
        const char32_t typed = b.typed;
        const std::size_t pastedLength = b.pasted;
        W& w = *d_;
        const auto& log = d_.handlers;
        using A = Act;

        if (b.unloaded) {
            if (!log.empty())
                return "handler " + log.front() + " ran after the window was unloaded";
            if (revisionSum() != b.revisions)
                return "a control changed after the window was unloaded";
            return {};
        }

        // Which handlers may run, and which must run first.
        if (act == A::Click && clicked) {
            if (!clickedTookInput) {
                if (!log.empty())
                    return clicked->name() + " took no input, yet " + log.front() + " ran";
            } else if (clicked->Click) {
                const std::string expected = clicked->name() + "_Click";
                if (log.empty() || log.front() != expected)
                    return "a click on " + clicked->name() + " did not start with " + expected;
            } else if (!log.empty()) {
                return "a click on " + clicked->name() + ", which has no handler, ran " + log.front();
            }
        }
        const bool buttonPress = (act == A::Type && b.focus
                                  && (b.focus->kind() == forms::Kind::CommandButton
                                      || b.focus->kind() == forms::Kind::OptionButton
                                      || b.focus->kind() == forms::Kind::MenuEntry)
                                  && (typed == 32 || typed == 13))
                                 || (act == A::Commit && b.pressesButton);
        if (buttonPress && act == A::Type && b.focus->Click) {
            const std::string expected = b.focus->name() + "_Click";
            if (log.empty() || log.front() != expected)
                return "Space or Enter on " + b.focus->name() + " did not start with " + expected;
        }
        if (((act == A::Type || act == A::Commit) && !buttonPress) || act == A::Paste || act == A::Edit) {
            for (const std::string& h : log)
                if (h != "Text1_Change" && h != "Text2_Change" && h != "Text3_Change")
                    return "an edit in a box ran " + h;
        }
        if (act == A::Tab && !log.empty())
            return "Tab ran " + log.front();
        if (act == A::Menu && !log.empty())
            return "a menu bar key ran " + log.front();
        if (act == A::Close && !log.empty())
            return "closing ran " + log.front();
        if (act == A::Close && !w.unloaded())
            return "closing left the window loaded";

        // A key typed into a box: KeyPress is given its 16-bit code, then the
        // box acts on the code the handler left.
        model::Box typedInto;
        if (act == A::Type && !buttonPress) {
            const char32_t character = model::isCharacter(typed) ? typed : model::replacement;
            const char16_t code = keyCode(typed);
            if (forms::utf8Encode(character) != model::encode(character))
                return codes({character}) + " is written " + shown(forms::utf8Encode(character)) + ", not "
                       + shown(model::encode(character));
            if (b.edited < 0 ? !keysSeen_.empty() : keysSeen_ != std::u16string(1, code))
                return "KeyPress saw " + codes({keysSeen_.begin(), keysSeen_.end()}) + " for " + codes({typed});
            if (b.edited >= 0) {
                typedInto = b.box[static_cast<std::size_t>(b.edited)];
                if (keyLeft_ == 8)
                    typedInto.erase(-1);
                else if (keyLeft_ == code && model::printable(character))
                    typedInto.insert(model::encode(character));
                else if (model::printable(keyLeft_))
                    typedInto.insert(model::encode(keyLeft_));
            }
        }
        const model::Box* predicted = act == A::Type ? (b.edited >= 0 ? &typedInto : nullptr)
                                      : b.predicted   ? &b.expected
                                                      : nullptr;
        if (std::string broken = checkBoxes(act, b, predicted); !broken.empty())
            return broken;

        // Counters: only a check counts, by one; only a reset clears.
        const bool reset = ran("Azzera_Click") || ran("italianoSi") || ran("franceseSi") || ran("ingleseSI")
                           || ran("spagnoloSi");
        auto plusOne = [](std::int16_t v) { return static_cast<std::int16_t>(v < 32767 ? v + 1 : v); };
        if (reset) {
            if (w.contaDomande != 0 || w.contaErrori != 0 || elapsedOf(w) != 0)
                return "a reset left counters " + std::to_string(w.contaDomande) + "/" + std::to_string(w.contaErrori)
                       + " and time " + std::to_string(elapsedOf(w));
        } else {
            if (ran("controlla_Click")) {
                if (w.contaDomande != plusOne(b.domande))
                    return "a check took questions from " + std::to_string(b.domande) + " to "
                           + std::to_string(w.contaDomande);
                if (w.contaErrori != b.errori && w.contaErrori != plusOne(b.errori))
                    return "a check took mistakes from " + std::to_string(b.errori) + " to "
                           + std::to_string(w.contaErrori);
                // Judged from the boxes as the child left them before the click.
                double first = 0, second = 0, answer = 0;
                if (ownValue(b.box[0].text, first) && ownValue(b.box[1].text, second) && ownValue(b.box[2].text, answer)
                    && (w.contaErrori != b.errori) != (answer != first - second) && b.errori < 32767)
                    return "a mistake was counted for a right answer, or not for a wrong one: " + shown(b.box[0].text)
                           + " - " + shown(b.box[1].text) + " answered " + shown(b.box[2].text);
                if ((w.contaErrori != b.errori) != (w.rispostaData != w.primoNumero - w.secondoNumero)
                    && b.errori < 32767)
                    return "a mistake was counted for a right answer, or not for a wrong one";
            } else if (w.contaDomande != b.domande || w.contaErrori != b.errori) {
                return "the counters moved without a check";
            }
            if (elapsedOf(w) != b.elapsed)
                return "the elapsed time moved without a tick";
        }
        if (ran("controlla_Click") && w.rispostaData == w.primoNumero - w.secondoNumero)
            rightAnswerSeen_ = true;

        // The numbers of the boxes as they were, written by the model: the
        // result, and the right-answer line.
        const double first = textValue(b.box[0].text), second = textValue(b.box[1].text);
        if (ran("esegui_Click") && w.testoDifferenza != model::numberText(first - second))
            return "the result of " + shown(b.box[0].text) + " - " + shown(b.box[1].text) + " is written "
                   + shown(w.testoDifferenza) + ", not " + shown(model::numberText(first - second));
        if (ran("controlla_Click") && w.rispostaData == w.primoNumero - w.secondoNumero) {
            const std::string line = slot(&W::testoGiusta, lingua_) + model::numberText(first) + " - "
                                     + model::numberText(second) + " = " + model::numberText(first - second);
            if (w.messGiusto.Caption() != line)
                return "the right-answer line is " + shown(w.messGiusto.Caption()) + ", not " + shown(line);
        }

        // A range sets a whole exercise within its limit, the larger number first.
        for (const auto& [handler, limit] : {std::pair<const char*, double>{"Option1_Click", 10},
                                             {"Option2_Click", 20}, {"Option3_Click", 1000}}) {
            double first = 0, second = 0;
            if (!ran(handler))
                continue;
            if (!ownValue(w.Text1.Text(), first) || !ownValue(w.Text2.Text(), second) || w.Text1.Text().empty()
                || w.Text2.Text().empty() || second < 1 || first < second || first > limit)
                return std::string(handler) + " set " + shown(w.Text1.Text()) + " - " + shown(w.Text2.Text());
        }

        // The boxes: typed keys keep them digits only; growth is bounded by input.
        const auto bx = boxes();
        for (std::size_t i = 0; i < bx.size(); ++i) {
            const std::string& t = bx[i]->Text();
            const std::string& before = b.box[i].text;
            if (act != A::Paste && digitsOnly(before) && !digitsOnly(t))
                return bx[i]->name() + " went from " + shown(before) + " to " + shown(t) + " without a paste";
            const std::size_t grown = act == A::Type ? 1 : act == A::Paste || act == A::Commit ? pastedLength : 0;
            const auto lengthBefore = static_cast<std::size_t>(b.lengths[i]);
            if (static_cast<std::size_t>(bx[i]->length()) > std::max<std::size_t>(lengthBefore, 4) + grown)
                return bx[i]->name() + " grew from " + std::to_string(lengthBefore) + " to "
                       + std::to_string(bx[i]->length()) + " characters";
        }
        return {};
    }

    std::string checkTick(const Before& b)
    {
        W& w = *d_;
        if (b.unloaded || w.unloaded()) {
            if (!d_.handlers.empty())
                return "a tick after unloading ran " + d_.handlers.front();
            if (revisionSum() != b.revisions)
                return "a tick after unloading changed a control";
            return {};
        }
        if (d_.handlers.size() != 1 || d_.handlers.front() != "Timer1_Timer")
            return "a tick did not run Timer1_Timer alone";
        const long expected = std::min(b.elapsed + 1, frozen);
        if (elapsedOf(w) != expected)
            return "a tick took the elapsed time from " + std::to_string(b.elapsed) + " to "
                   + std::to_string(elapsedOf(w)) + " seconds";
        return {};
    }

    // model::numberText of a 16-bit counter, worked out once for each value.
    static std::string counterText(std::int16_t v)
    {
        static std::vector<std::string> made(32768);
        if (v < 0)
            return model::numberText(v);
        std::string& s = made[static_cast<std::size_t>(v)];
        if (s.empty())
            s = model::numberText(v);
        return s;
    }

    // The slot's text in language l (-1: none chosen, every slot empty).
    static const std::vector<std::array<std::string, 5>>& slotTexts()
    {
        // Each row's texts, index 0 for no language, made once.
        static const std::vector<std::array<std::string, 5>> texts = [] {
            std::vector<std::array<std::string, 5>> t;
            for (const TextRow& row : textTable()) {
                std::array<std::string, 5> r;
                for (std::size_t i = 0; i < 4; ++i)
                    r[i + 1] = row.text[i] + std::string(row.slot == &W::testoGiorno ? "13/12/26" : "");
                t.push_back(r);
            }
            return t;
        }();
        return texts;
    }

    static const std::string& slot(std::string W::*member, int l)
    {
        const auto& rows = textTable();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].slot == member)
                return slotTexts()[i][static_cast<std::size_t>(l + 1)];
        static const std::string none;
        return none;
    }

    // Whether a numberText of a value that a box can hold, or a difference.
    static bool numberForm(const std::string& s, double& value)
    {
        if (s.size() < 2 || (s[0] != ' ' && s[0] != '-'))
            return false;
        char* end = nullptr;
        value = std::strtod(s.c_str() + 1, &end);
        if (*end != '\0')
            return false;
        if (s[0] == '-')
            value = -value;
        return true;
    }

    static bool wholeForm(const std::string& s)
    {
        return s.find_first_of(".E") == std::string::npos;
    }

    // The right-answer line: a prefix of any language (it outlives a switch),
    // then "a - b = c", whole values adding up.
    static std::string rightLine(const std::string& caption)
    {
        if (caption.empty())
            return {};
        for (const TextRow& row : textTable()) {
            if (row.slot != &W::testoGiusta)
                continue;
            for (const char* prefix : row.text) {
                const std::size_t n = std::strlen(prefix);
                if (caption.compare(0, n, prefix) != 0)
                    continue;
                const std::string rest = caption.substr(n);
                const std::size_t minus = rest.find(" - ");
                const std::size_t equals = minus == std::string::npos ? minus : rest.find(" = ", minus + 3);
                if (equals == std::string::npos)
                    continue;
                double a = 0, bb = 0, c = 0;
                const std::string as = rest.substr(0, minus), bs = rest.substr(minus + 3, equals - minus - 3),
                                  cs = rest.substr(equals + 3);
                if (!numberForm(as, a) || !numberForm(bs, bb) || !numberForm(cs, c))
                    continue;
                if (a < 0 || bb < 0)
                    return "the right-answer line has a negative number: " + caption;
                if (wholeForm(as) && wholeForm(bs) && wholeForm(cs) && a - bb != c)
                    return "the right-answer line does not add up: " + caption;
                return {};
            }
        }
        return "messGiusto shows a text of no language: " + shown(caption);
    }

    // Rules that hold after every step, whatever it was.
    std::string checkAlways()
    {
        W& w = *d_;
        const int languageWas = lingua_;
        for (const std::string& h : d_.handlers) {
            if (std::find(seen_.begin(), seen_.end(), h) == seen_.end())
                seen_.push_back(h);
            if (h == "italianoSi" || h == "franceseSi" || h == "ingleseSI" || h == "spagnoloSi") {
                lingua_ = h == "italianoSi" ? 0 : h == "franceseSi" ? 1 : h == "ingleseSI" ? 2 : 3;
            } else if (h == "Timer1_Timer") {
                // A tick runs alone: what it showed is the time now.
                tickShown_ = slot(&W::testoLavorando, lingua_) + "\rMin. " + counterText(w.minuti)
                             + "  sec. " + counterText(w.secondi);
                ticked_ = true;
            }
        }
        if (std::string broken = checkNarration(languageWas); !broken.empty())
            return broken;
        if (w.unloaded()) {
            bar_.in = false;
            return {};
        }

        // The panel, once gone, stays gone; so does the mode frame once shown.
        if (!w.Frame3.Visible())
            panelGone_ = true;
        else if (panelGone_)
            return "the language panel showed again";
        if (lingua_ >= 0 && !w.Frame2.Visible())
            return "the mode frame is hidden after a language was chosen";
        if (w.Label4.Enabled())
            return "the title became enabled";

        if (w.contaDomande < 0 || w.contaErrori < 0 || w.contaErrori > w.contaDomande)
            return "counters out of order: " + std::to_string(w.contaDomande) + " questions, "
                   + std::to_string(w.contaErrori) + " mistakes";
        if (w.secondi < 0 || w.secondi > 59 || w.minuti < 0)
            return "elapsed time out of range: " + std::to_string(w.minuti) + " min " + std::to_string(w.secondi) + " s";
        if (w.modoScelta != 0 && w.modoScelta != 1)
            return "modoScelta is " + std::to_string(w.modoScelta);
        if (w.limite != 0 && w.limite != 10 && w.limite != 20 && w.limite != 1000)
            return "limite is " + std::to_string(w.limite);

        // The focus sits on a control that can hold it, or on the menu bar's
        // entry where the session's own reckoning puts it.
        if (w.focus() && !w.focus()->canFocus() && w.focus() != w.menuFocus())
            return "the focus is on " + w.focus()->name() + ", which cannot take it";
        if ((w.menuFocus() != nullptr) != bar_.in)
            return bar_.in ? "the menu bar lost the focus" : "the menu bar took the focus";
        if (bar_.in && w.menuFocus() != bar_.entry)
            return "the menu bar's focus is on " + w.menuFocus()->name() + ", not on " + bar_.entry->name();

        // One option at most in each group.
        if (w.Option1.Value() + w.Option2.Value() + w.Option3.Value() > 1)
            return "two range options are selected";
        if (w.computer.Value() && w.sceltamia.Value())
            return "both mode options are selected";

        // Boxes: the caret lies within the text; the length, the selected text
        // and the positions in UTF-16 units are the model's (judged again
        // only when the box has changed).
        const auto bx = boxes();
        for (std::size_t i = 0; i < bx.size(); ++i) {
            forms::TextBox* box = bx[i];
            if (box->caret() < 0 || box->caret() > box->length() || box->selStart() < 0
                || box->selStart() + box->selLength() > box->length())
                return box->name() + " has its caret outside its text";
            if (box->redrawRevision() == boxRevision_[i])
                continue;
            boxRevision_[i] = box->redrawRevision();
            const auto chars = model::utf8(box->Text());
            const int length = static_cast<int>(chars.size());
            if (box->length() != length)
                return box->name() + " keeps a length of " + std::to_string(box->length()) + " for "
                       + shown(box->Text()) + ", which reads as " + codes(model::points(chars));
            // Positions in characters and in UTF-16 units, as the model counts them.
            const auto at = [&](int i) { return i < length ? chars[static_cast<std::size_t>(i)].at : box->Text().size(); };
            const std::size_t from = at(box->selStart()), to = at(box->selStart() + box->selLength());
            if (box->selLength() > 0 && box->selectedText() != box->Text().substr(from, to - from))
                return box->name() + " gives " + shown(box->selectedText()) + " as its selection of " + shown(box->Text());
            const int caret = box->caret();
            const int units = model::utf16Units({chars.begin(), chars.begin() + caret});
            if (box->toUtf16(caret) != units || box->fromUtf16(units) != caret)
                return box->name() + " puts its caret " + std::to_string(caret) + " at UTF-16 unit "
                       + std::to_string(box->toUtf16(caret)) + " of " + shown(box->Text()) + ", not "
                       + std::to_string(units);
        }

        // Every slot holds the current language's text.
        const auto& rows = textTable();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (w.*rows[i].slot != slotTexts()[i][static_cast<std::size_t>(lingua_ + 1)])
                return "a text slot is not in the current language: " + shown(w.*rows[i].slot);

        if (std::string broken = checkNames(); !broken.empty())
            return broken;
        return checkCaptions();
    }

    // Every control that shows or can take the focus (but a label, read as
    // its text, and a frame that only draws) has a name for assistive tools:
    // never blank, never padded with blanks, and in the window's language
    // (Italian before one is chosen): one of that language's texts, a
    // caption as built (a language's own name, "ESCI"), or a name of the
    // layout's own (an arrow's).
    std::string checkNames()
    {
        W& w = *d_;
        const auto column = static_cast<std::size_t>(lingua_ < 0 ? 0 : lingua_);
        const auto trim = forms::trimBlanks;
        // A name changes only with a control's revision (a view tells names
        // again on that alone): nothing moved, nothing to judge again.
        if (const std::uint64_t sum = revisionSum(); sum == namesRevision_ && namesColumn_ == column)
            return {};
        else
            namesRevision_ = sum;
        if (names_.empty() || namesColumn_ != column) {
            names_.clear();
            namesColumn_ = column;
            for (const TextRow& row : textTable())
                names_.push_back(trim(row.text[column]));
            for (const OwnNameRow& row : ownNameTable())
                if (!row.slot)
                    names_.push_back(row.text[column]);
        }
        for (forms::Control* c : w.controls()) {
            if (!w.needsName(*c))
                continue;
            const std::string name = w.accessibleName(*c);
            const forms::NamingRow* own = w.form().namingOf(c->name());
            const bool known = std::find(names_.begin(), names_.end(), name) != names_.end()
                               || name == trim(c->row().caption) || (own && own->name && name == own->name);
            if (forms::blank(name))
                return c->name() + " shows or can take the focus, and has no name";
            if (name != trim(name))
                return c->name() + " is named " + shown(name) + ", with blanks around it";
            if (!known)
                return c->name() + " is named " + shown(name) + ", which is no text of language " + std::to_string(column);
        }
        return {};
    }

    // What the screen reader was told after the step: only lines the model
    // makes from the current language's texts and the window's numbers; the
    // choice of mode when it appears or changes language, the counts after a
    // check. The answer box is described by the two numbers above it, in
    // either mode.
    std::string checkNarration(int languageWas)
    {
        W& w = *d_;
        const std::vector<std::string> lines = narration_.after();
        const bool modeShown = w.Frame2.Visible() && !w.Frame3.Visible();
        const bool modeAppeared = modeShown && (!modeShown_ || languageWas != lingua_);
        modeShown_ = modeShown;
        const bool counted = w.contaDomande != questions_;
        questions_ = w.contaDomande;
        // The captions that are read out when they change, as they were before the step.
        const std::array<const forms::Label*, 4> read = {&w.messGiusto, &w.messaggio, &w.primoaddendo, &w.secondoaddendo};
        std::array<bool, 4> changed{};
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (read[i]->Caption() == readCaptions_[i])
                continue;
            readCaptions_[i] = read[i]->Caption();
            changed[i] = !model::squeezed(readCaptions_[i]).empty();
        }

        const std::string &t1 = w.Text1.Text(), &t2 = w.Text2.Text();
        const bool plain = digitsOnly(t1) && digitsOnly(t2);
        const std::string subtraction = t1.empty() || t2.empty() ? "" : t1 + " " + model::minus + " " + t2;
        if (t1 != described_[0] || t2 != described_[1]) { // judged again when the numbers change
            described_ = {t1, t2};
            if (plain && narration_.description(w.Text3) != subtraction)
                return "the answer box is described as " + shown(narration_.description(w.Text3)) + ", not "
                       + shown(subtraction);
            if (!narration_.description(w.Text1).empty() || !narration_.description(w.Text2).empty())
                return "a number box is described as a subtraction";
        }
        if (lines.empty() && !modeAppeared && !counted && changed == std::array<bool, 4>{})
            return {};

        const int l = lingua_;
        using model::squeezed;
        auto number = [](double v) { return squeezed(model::numberText(v)); };
        const std::string mode = squeezed(slot(&W::testoScelta, l)) + ": " + squeezed(slot(&W::testoScelgoIo, l)) + ", "
                                 + squeezed(slot(&W::testoSceglieIlPc, l));
        const std::string counts =
            squeezed(w.contaDomande == 0 ? slot(&W::testoDomande0, l)
                                         : slot(&W::testoDomande, l) + model::numberText(w.contaDomande))
            + ", "
            + squeezed(w.contaErrori == 0 ? slot(&W::testoErrori0, l)
                                          : slot(&W::testoErrori, l) + model::numberText(w.contaErrori));
        const std::string right = squeezed(slot(&W::testoGiusta, l)) + " " + number(w.primoNumero) + " "
                                  + model::minus + " " + number(w.secondoNumero) + " = " + number(w.differenza),
                          wrong = squeezed(slot(&W::testoSbagliata, l)),
                          result = squeezed(slot(&W::testoRisultatoE, l) + model::numberText(w.differenza)),
                          first = squeezed(slot(&W::testoScriviPrimo, l)),
                          second = squeezed(slot(&W::testoScriviSecondo, l));
        const std::string allowed[] = {mode, counts, right, wrong, result, first, second};
        for (const std::string& line : lines) {
            const bool exercise = w.modoScelta == 0 && (plain ? line == subtraction : line == narration_.description(w.Text3));
            if (!exercise && std::find(std::begin(allowed), std::end(allowed), line) == std::end(allowed))
                return "the screen reader was told " + shown(line) + " in language " + std::to_string(l);
        }
        if (modeAppeared && (lines.empty() || lines.front() != mode))
            return "the choice of mode appeared, yet the screen reader was not told " + shown(mode);
        auto told = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
        if (counted && w.contaDomande > 0 && !told(counts))
            return "a check was counted, yet the screen reader was not told " + shown(counts);
        const std::string& remark = w.messaggio.Caption();
        const std::string* due[] = {
            changed[0] ? &right : nullptr,
            changed[1] && remark == slot(&W::testoSbagliata, l) ? &wrong : nullptr,
            changed[1] && ran("esegui_Click") ? &result : nullptr,
            changed[2] ? &first : nullptr,
            changed[3] ? &second : nullptr,
        };
        for (const std::string* line : due)
            if (line && !told(*line))
                return "the screen reader was not told " + shown(*line);
        return {};
    }

    // Every caption comes from the current language's slots or the drill's joins.
    std::string checkCaptions()
    {
        W& w = *d_;
        const int l = lingua_;
        auto is = [&](const forms::Control& c, const auto&... allowed) -> std::string {
            if (((c.Caption() == allowed) || ...))
                return {};
            return c.name() + " shows " + shown(c.Caption());
        };
        static const std::string blank = " ", twoBlanks = "  ", twenty(20, ' ');
        static const std::array<std::string, 5> clock = [] {
            std::array<std::string, 5> t;
            for (int i = 0; i < 5; ++i)
                t[static_cast<std::size_t>(i)] = slot(&W::testoOre, i - 1) + "14:05:09";
            return t;
        }();
        // Whether a caption is the join of two texts, without making the join.
        auto joins = [](const std::string& caption, const std::string& a, const std::string& b) {
            return caption.size() == a.size() + b.size() && caption.compare(0, a.size(), a) == 0
                   && caption.compare(a.size(), std::string::npos, b) == 0;
        };
        std::string broken;
        auto first = [&](std::string s) {
            if (broken.empty())
                broken = std::move(s);
        };

        const std::vector<forms::Control*> fixed = {&w.Frame3,    &w.cmdItaliano, &w.CmdFrançais, &w.CmdEnglish,
                                                    &w.CmdEspañol, &w.esci,       &w.italiano,    &w.English,
                                                    &w.francais,   &w.Spagnolo};
        for (forms::Control* c : fixed)
            if (c->Caption() != (c->row().caption ? c->row().caption : ""))
                first(c->name() + " lost its built caption");

        first(is(w.controlla, slot(&W::testoControlla, l)));
        first(is(w.esegui, slot(&W::testoEsegui, l)));
        first(is(w.pulisci, slot(&W::testoPulisci, l)));
        first(is(w.Azzera, slot(&W::testoAzzera, l)));
        first(is(w.Frame2, slot(&W::testoScelta, l)));
        first(is(w.Frame1, slot(&W::testoSceglieIlPc, l)));
        first(is(w.sceltamia, slot(&W::testoScelgoIo, l)));
        first(is(w.computer, slot(&W::testoSceglieIlPc, l)));
        first(is(w.Label5, slot(&W::testoIstruzioni, l)));
        first(is(w.Label4, slot(&W::testoTitolo, l)));
        first(is(w.Option1, l < 0 ? blank : slot(&W::testoEntro10, l)));
        first(is(w.Option2, l < 0 ? blank : slot(&W::testoEntro20, l)));
        first(is(w.Option3, l < 0 ? blank : slot(&W::testoEntro1000, l)));
        first(is(w.giorno, l < 0 ? blank : slot(&W::testoGiorno, l)));
        first(is(w.ora, (ticked_ || l >= 0) ? clock[static_cast<std::size_t>(l + 1)] : blank));
        first(is(w.risultato, "", twenty, slot(&W::testoScriviRisultato, l), slot(&W::testoOraControlla, l)));
        first(is(w.primoaddendo, "", blank, slot(&W::testoScriviPrimo, l)));
        first(is(w.secondoaddendo, "", blank, slot(&W::testoScriviSecondo, l)));
        if (!joins(w.messaggio.Caption(), slot(&W::testoRisultatoE, l), w.testoDifferenza))
            first(is(w.messaggio, l < 0 ? twoBlanks : slot(&W::testoOsservazioni, l), slot(&W::testoOsservazioni, l),
                     slot(&W::testoSbagliata, l)));

        // The counters show their values, never below zero.
        if (!(w.contaDomande == 0 ? w.domande.Caption() == slot(&W::testoDomande0, l)
                                  : joins(w.domande.Caption(), slot(&W::testoDomande, l), counterText(w.contaDomande))))
            first("domande shows " + shown(w.domande.Caption()) + " for " + std::to_string(w.contaDomande));
        if (!(w.contaErrori == 0 ? w.errori.Caption() == slot(&W::testoErrori0, l)
                                 : joins(w.errori.Caption(), slot(&W::testoErrori, l), counterText(w.contaErrori))))
            first("errori shows " + shown(w.errori.Caption()) + " for " + std::to_string(w.contaErrori));

        // The elapsed time shows what the last tick counted, in that tick's language.
        first(is(w.oraggiornata, ticked_ ? tickShown_ : blank));
        if (broken.empty())
            broken = rightLine(w.messGiusto.Caption());
        return broken;
    }

    testing_support::Drill d_;
    Narration narration_{*d_};
    bool modeShown_ = false;
    std::array<std::uint64_t, 3> boxRevision_{};         // each box's revision when last judged
    std::array<std::string, 2> described_{"?", "?"};     // the numbers the description was last judged for
    std::array<std::string, 4> readCaptions_;             // messGiusto, messaggio and the two prompts after the last step
    std::int16_t questions_ = 0;
    std::u16string keysSeen_; // the codes KeyPress was given in this step
    char16_t keyLeft_ = 0;    // the code the last KeyPress left
    bool trace_;
    std::size_t steps_ = 0;
    Action doing_;        // the action being played
    std::size_t key_ = 0; // which of its keys
    std::vector<std::string> seen_;
    int lingua_ = -1;
    std::vector<std::string> names_; // the names of language namesColumn_ (checkNames)
    std::size_t namesColumn_ = 0;
    std::uint64_t namesRevision_ = ~std::uint64_t(0);
    std::string tickShown_;
    bool ticked_ = false;
    bool panelGone_ = false;
    bool rightAnswerSeen_ = false;
};

} // namespace robustness
