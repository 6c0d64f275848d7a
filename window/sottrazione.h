#pragma once
// The window of the subtraction drill: its controls, its state, its text
// slots, and every handler and routine. The handlers and routines of each
// part of the program are defined in that part's folder.
#include "forms/controls.h"
#include "window/environment.h"
#include "window/helpers.h"

#include <cstdint>
#include <functional>
#include <string>

class sottrazione : public forms::Window {
public:
    explicit sottrazione(Environment env = Environment::standard());

    // Controls, in stacking order within each container (the first on top).
    forms::Frame Frame3{*this, "Frame3"}; // the language panel, blue, over the whole start screen
    forms::CommandButton cmdItaliano{*this, "cmdItaliano"}; // its four language buttons
    forms::CommandButton CmdFrançais{*this, "CmdFrançais"};
    forms::CommandButton CmdEnglish{*this, "CmdEnglish"};
    forms::CommandButton CmdEspañol{*this, "CmdEspañol"};
    forms::CommandButton esci{*this, "esci"}; // "ESCI": ends the program
    forms::Timer Timer1{*this, "Timer1"}; // the one-second clock
    forms::Frame Frame2{*this, "Frame2"}; // the choice of mode: the child sets the numbers, or the computer
    forms::OptionButton computer{*this, "computer"}; // the computer sets them
    forms::OptionButton sceltamia{*this, "sceltamia"}; // the child sets them
    forms::CommandButton Azzera{*this, "Azzera"}; // back to the choice of mode, counters and time reset
    forms::Picture Picture1_2{*this, "Picture1(2)"}; // the arrows beside the three number boxes
    forms::Picture Picture1_1{*this, "Picture1(1)"};
    forms::Picture Picture1_0{*this, "Picture1(0)"};
    forms::CommandButton esegui{*this, "esegui"}; // shows the result
    forms::CommandButton controlla{*this, "controlla"}; // checks the answer
    forms::CommandButton pulisci{*this, "pulisci"}; // clears the boxes for a new exercise
    forms::TextBox Text3{*this, "Text3"}; // the answer box, units digit first
    forms::TextBox Text2{*this, "Text2"}; // the second number
    forms::TextBox Text1{*this, "Text1"}; // the first number
    forms::Frame Frame1{*this, "Frame1"}; // the ranges the computer draws from
    forms::OptionButton Option3{*this, "Option3"}; // within 1000
    forms::OptionButton Option2{*this, "Option2"}; // within 20
    forms::OptionButton Option1{*this, "Option1"}; // within 10
    forms::Label oraggiornata{*this, "oraggiornata"}; // how long the child has worked
    forms::Label ora{*this, "ora"}; // the time of day
    forms::Label giorno{*this, "giorno"}; // the date
    forms::Label Label5{*this, "Label5"}; // the instructions line
    forms::Label messGiusto{*this, "messGiusto"}; // the line about a right answer
    forms::Label domande{*this, "domande"}; // questions asked
    forms::Label errori{*this, "errori"}; // mistakes made
    forms::Label messaggio{*this, "messaggio"}; // remarks, a wrong answer, the result
    forms::Label Label4{*this, "Label4"}; // the title
    forms::Label risultato{*this, "risultato"}; // the prompt beside the answer box
    forms::Label secondoaddendo{*this, "secondoaddendo"}; // the prompt beside the second number
    forms::Label primoaddendo{*this, "primoaddendo"}; // the prompt beside the first number
    // The menu bar, left to right.
    forms::MenuEntry italiano{*this, "italiano"};
    forms::MenuEntry English{*this, "English"};
    forms::MenuEntry francais{*this, "francais"};
    forms::MenuEntry Spagnolo{*this, "Spagnolo"};

    forms::Picture& Picture1(int i) { return i == 0 ? Picture1_0 : i == 1 ? Picture1_1 : Picture1_2; }

    // State. Counters and times are 16-bit; past 32767 they stay at 32767.
    std::int16_t contaDomande = 0;
    std::int16_t contaErrori = 0;
    double primoNumero = 0;
    double secondoNumero = 0;
    double rispostaData = 0;
    double differenza = 0;
    std::string testoDifferenza;
    std::int16_t limite = 0;
    std::int16_t modoScelta = 0;   // 1: the child sets the numbers; 0: the computer
    std::int16_t ultimoTasto = 0;  // the last code through the key filter
    std::int16_t secondi = 0;      // 0..59
    std::int16_t minuti = 0;
    std::string testoPrimo;        // the last first number accepted in child mode
    std::string testoSecondo;      // the last second number accepted in child mode

    // Text slots, empty until a language is applied.
    std::string testoIstruzioni, testoTitolo, testoControlla, testoEsegui, testoPulisci,
        testoAzzera, testoScelta, testoScelgoIo, testoSceglieIlPc, testoEntro10,
        testoEntro20, testoEntro1000, testoOsservazioni, testoScriviPrimo,
        testoScriviSecondo, testoScriviRisultato, testoOraControlla, testoGiusta,
        testoSbagliata, testoRisultatoE, testoDomande, testoErrori, testoDomande0,
        testoErrori0, testoOre, testoLavorando, testoGiorno;

    // Screen routines.
    void pulisco();
    void textvuoti();
    void textInabili();
    void noframe1();
    void noframe2();
    void frame1falso();
    void addendifalsi();
    void scrivi1addendo();
    void scrivi2addendo();
    void scrivirisultato();
    void azzeratempo();

    // Start-up and exit.
    void Form_Load();
    void esci_Click();

    // Languages.
    void italianoSi();
    void franceseSi();
    void ingleseSI();
    void spagnoloSi();
    void assegnaInizio();
    void cmdItaliano_Click();
    void CmdFrançais_Click();
    void CmdEnglish_Click();
    void CmdEspañol_Click();
    void italiano_Click();
    void francais_Click();
    void English_Click();
    void Spagnolo_Click();
    // The language whose texts the slots hold, as its code ("it", "fr", "en",
    // "es"), or "" before one is chosen.
    std::string languageCode() const;

    // The drill: computer-set exercises.
    void computer_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void computerScrive();
    // Answer entry; the key filter is shared by the three boxes.
    void Text1_KeyPress(std::int16_t& key);
    void Text2_KeyPress(std::int16_t& key);
    void Text3_KeyPress(std::int16_t& key);
    void Text3_Change();
    void Text3_Click();
    // Checking, solution, clearing and reset.
    void controlla_Click();
    void giusto();
    void errato();
    void esegui_Click();
    void pulisci_Click();
    void Azzera_Click();
    // Child-set numbers.
    void sceltamia_Click();
    void Text1_Change();
    void Text2_Change();
    void Text2_Click();

    // The clock.
    void Timer1_Timer();

    // Helpers reading the world through the environment.
    std::string timeText() const;
    std::string dateText() const;
    float randomUnit();

    // Told the name of every handler as it starts (tests record the order).
    std::function<void(const char*)> handlerRan;

protected:
    // Names for assistive tools where a caption is blank (languages/texts.h).
    std::string ownName(const forms::Control& c) const override;

private:
    void ran(const char* handler) const;
    void captionsFromSlots();
    void keyFilter(std::int16_t& key);
    void languageChosen(void (sottrazione::*fill)(), bool resetFirst);
    Environment env_;
};
