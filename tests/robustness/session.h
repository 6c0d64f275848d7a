#pragma once
// A session on the drill window played from a stream of bytes: the actions
// that tests/robustness/actions.h draws from the stream, played one by one.
// After every action the rules that the window keeps whatever the user does
// are checked; the first one broken ends the session.
//
// The seeded sessions of the test suite feed it random bytes; the fuzz target
// feeds it the fuzzer's bytes. No gtest here, so both can use it.
#include "tests/robustness/actions.h"
#include "tests/support/drill.h"
#include "window/layout.h"

#include <cmath>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace robustness {

class Session {
public:
    // `trace`: write each step to stderr as it is played.
    explicit Session(bool trace = false) : trace_(trace) {}

    // Plays the stream to its end, or to the first broken rule, which it returns
    // ("" when every rule held).
    std::string play(const std::uint8_t* data, std::size_t size)
    {
        Bytes in(data, size);
        while (!in.done()) {
            std::string broken = step(in);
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

    enum class Act { Click, Type, Commit, Tab, Paste, Edit, Tick, Close };

    struct Before {
        std::int16_t domande, errori;
        long elapsed;
        std::vector<std::string> texts;
        forms::Control* focus;
        bool unloaded;
        std::uint64_t revisions;
        char32_t typed = 0;        // the key typed, for a typed key
        std::size_t pasted = 0;    // characters pasted or committed
        bool pressesButton = false; // a commit holding Space or Enter while a button has the focus
    };

    static long elapsedOf(const W& w) { return static_cast<long>(w.minuti) * 60 + w.secondi; }
    static constexpr long frozen = 32767L * 60 + 59;

    std::uint64_t revisionSum()
    {
        std::uint64_t s = 0;
        for (forms::Control* c : d_->controls())
            s += c->revision();
        return s;
    }

    Before snapshot()
    {
        W& w = *d_;
        Before b{w.contaDomande, w.contaErrori, elapsedOf(w), {}, w.focus(), w.unloaded(), revisionSum()};
        for (forms::TextBox* box : boxes())
            b.texts.push_back(box->Text());
        d_.handlers.clear();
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
            return checked(Act::Click, b, a.control, tookInput);
        }
        case K::Commit: {
            if (trace_)
                note();
            Before b = snapshot();
            const std::u32string points = forms::utf8Decode(a.text);
            b.pasted = points.size();
            b.pressesButton = (b.focus && (b.focus->kind() == forms::Kind::CommandButton
                                           || b.focus->kind() == forms::Kind::OptionButton))
                              && points.find_first_of(U" \r") != std::u32string::npos;
            w.typeText(a.text);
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
            b.pasted = static_cast<std::size_t>(forms::utf8Length(a.text));
            w.paste(a.text);
            return checked(Act::Paste, b);
        }
        case K::Delete:
        case K::Cut:
        case K::MoveCaret:
        case K::CaretKey:
        case K::SelectAll:
        case K::FocusFromOutside: {
            if (trace_)
                note();
            Before b = snapshot();
            if (a.kind == K::Delete)
                w.deleteForward();
            else if (a.kind == K::Cut)
                w.cut();
            else if (a.kind == K::MoveCaret)
                w.moveCaret(a.position, a.extend);
            else if (a.kind == K::CaretKey)
                w.caretKey(a.caretKey, a.extend);
            else if (a.kind == K::SelectAll)
                w.selectAll();
            else
                w.focusFromOutside(*a.control);
            if (a.kind == K::FocusFromOutside && w.focus() != b.focus && w.focus() != a.control)
                return "focus from outside went to neither " + a.control->name() + " nor stayed";
            if (a.kind == K::FocusFromOutside && w.focus() == a.control && !a.control->canFocus())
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
            return checked(Act::Close, b);
        }
        }
        return {};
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
                                      || b.focus->kind() == forms::Kind::OptionButton)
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
        if (act == A::Close && !log.empty())
            return "closing ran " + log.front();
        if (act == A::Close && !w.unloaded())
            return "closing left the window loaded";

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
                if (ownValue(b.texts[0], first) && ownValue(b.texts[1], second) && ownValue(b.texts[2], answer)
                    && (w.contaErrori != b.errori) != (answer != first - second) && b.errori < 32767)
                    return "a mistake was counted for a right answer, or not for a wrong one: " + shown(b.texts[0])
                           + " - " + shown(b.texts[1]) + " answered " + shown(b.texts[2]);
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
            const std::string& before = b.texts[i];
            if (act != A::Paste && digitsOnly(before) && !digitsOnly(t))
                return bx[i]->name() + " went from " + shown(before) + " to " + shown(t) + " without a paste";
            const std::size_t grown = act == A::Type ? 1 : act == A::Paste || act == A::Commit ? pastedLength : 0;
            const auto lengthBefore = static_cast<std::size_t>(forms::utf8Length(before));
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
        for (const std::string& h : d_.handlers) {
            if (std::find(seen_.begin(), seen_.end(), h) == seen_.end())
                seen_.push_back(h);
            if (h == "italianoSi" || h == "franceseSi" || h == "ingleseSI" || h == "spagnoloSi") {
                lingua_ = h == "italianoSi" ? 0 : h == "franceseSi" ? 1 : h == "ingleseSI" ? 2 : 3;
            } else if (h == "Timer1_Timer") {
                // A tick runs alone: what it showed is the time now.
                tickShown_ = slot(&W::testoLavorando, lingua_) + "\rMin. " + numberText(w.minuti) + "  sec. "
                             + numberText(w.secondi);
                ticked_ = true;
            }
        }
        if (w.unloaded())
            return {};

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

        // The focus sits on a control that can hold it.
        if (w.focus() && !w.focus()->canFocus())
            return "the focus is on " + w.focus()->name() + ", which cannot take it";

        // One option at most in each group.
        if (w.Option1.Value() + w.Option2.Value() + w.Option3.Value() > 1)
            return "two range options are selected";
        if (w.computer.Value() && w.sceltamia.Value())
            return "both mode options are selected";

        // Boxes: the length kept matches the text, the caret lies within it.
        for (forms::TextBox* box : boxes()) {
            if (box->length() != forms::utf8Length(box->Text()))
                return box->name() + " keeps a wrong length";
            if (box->caret() < 0 || box->caret() > box->length() || box->selStart() < 0
                || box->selStart() + box->selLength() > box->length())
                return box->name() + " has its caret outside its text";
        }

        // Every slot holds the current language's text.
        const auto& rows = textTable();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (w.*rows[i].slot != slotTexts()[i][static_cast<std::size_t>(lingua_ + 1)])
                return "a text slot is not in the current language: " + shown(w.*rows[i].slot);

        return checkCaptions();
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
                                  : joins(w.domande.Caption(), slot(&W::testoDomande, l), numberText(w.contaDomande))))
            first("domande shows " + shown(w.domande.Caption()) + " for " + std::to_string(w.contaDomande));
        if (!(w.contaErrori == 0 ? w.errori.Caption() == slot(&W::testoErrori0, l)
                                 : joins(w.errori.Caption(), slot(&W::testoErrori, l), numberText(w.contaErrori))))
            first("errori shows " + shown(w.errori.Caption()) + " for " + std::to_string(w.contaErrori));

        // The elapsed time shows what the last tick counted, in that tick's language.
        first(is(w.oraggiornata, ticked_ ? tickShown_ : blank));
        if (broken.empty())
            broken = rightLine(w.messGiusto.Caption());
        return broken;
    }

    testing_support::Drill d_;
    bool trace_;
    std::size_t steps_ = 0;
    Action doing_;                  // the action being played
    std::size_t key_ = 0;           // which of its keys
    std::vector<std::string> seen_;
    int lingua_ = -1;
    std::string tickShown_;
    bool ticked_ = false;
    bool panelGone_ = false;
    bool rightAnswerSeen_ = false;
};

} // namespace robustness
