/*
 * Binds the window to its handlers and holds the routines that start-up and the drill share. The
 * constructor builds the base Window from the shared Form, keeps the Environment, and connects
 * each control's event to its member handler through a lambda that captures this. The screen
 * routines group the showing, hiding and resetting steps that handlers call. Form_Load sets the
 * start state and copies the captions from the text slots. The time, the date and random numbers
 * are all read through env_, so a different Environment changes what the window sees.
 */
#include "window/sottrazione.h"

#include "window/layout.h"

// The base Window is constructed from sottrazioneForm() before any member control is initialised.
sottrazione::sottrazione(Environment env) : forms::Window(sottrazioneForm()), env_(std::move(env))
{
    // Each lambda captures this, so every event runs the handler on this object.
    Load = [this] { Form_Load(); };
    esci.Click = [this] { esci_Click(); };

    cmdItaliano.Click = [this] { cmdItaliano_Click(); };
    CmdFrançais.Click = [this] { CmdFrançais_Click(); };
    CmdEnglish.Click = [this] { CmdEnglish_Click(); };
    CmdEspañol.Click = [this] { CmdEspañol_Click(); };
    italiano.Click = [this] { italiano_Click(); };
    francais.Click = [this] { francais_Click(); };
    English.Click = [this] { English_Click(); };
    Spagnolo.Click = [this] { Spagnolo_Click(); };

    computer.Click = [this] { computer_Click(); };
    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    Option3.Click = [this] { Option3_Click(); };

    // The key arrives by reference, so the handler can rewrite the code the box receives.
    Text1.KeyPress = [this](std::int16_t& k) { Text1_KeyPress(k); };
    Text2.KeyPress = [this](std::int16_t& k) { Text2_KeyPress(k); };
    Text3.KeyPress = [this](std::int16_t& k) { Text3_KeyPress(k); };
    Text1.Change = [this] { Text1_Change(); };
    Text2.Change = [this] { Text2_Change(); };
    Text3.Change = [this] { Text3_Change(); };
    Text2.Click = [this] { Text2_Click(); };
    Text3.Click = [this] { Text3_Click(); };

    controlla.Click = [this] { controlla_Click(); };
    esegui.Click = [this] { esegui_Click(); };
    pulisci.Click = [this] { pulisci_Click(); };
    Azzera.Click = [this] { Azzera_Click(); };
    sceltamia.Click = [this] { sceltamia_Click(); };

    // Form_Load sets Timer1's interval to 1000, and each tick runs Timer1_Timer.
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void sottrazione::ran(const char* handler) const
{
    // An empty handlerRan is skipped, so handlers run the same way whether or not anyone listens.
    if (handlerRan)
        handlerRan(handler);
}

// timeText and dateText each call env_.now() on their own, so the two can read different instants.
std::string sottrazione::timeText() const { return formatTime(env_.now()); }
std::string sottrazione::dateText() const { return formatDate(env_.now()); }
float sottrazione::randomUnit() { return env_.random(); }

// ---- Screen routines -------------------------------------------------------

void sottrazione::pulisco()
{
    // Makes the message labels visible and clears the three range options.
    Label4.setVisible(true);
    Label5.setVisible(true);
    messaggio.setVisible(true);
    domande.setVisible(true);
    errori.setVisible(true);
    messGiusto.setVisible(true);
    Option1.setValue(false);
    Option2.setValue(false);
    Option3.setValue(false);
    // Restores the button and remark captions from the slots of the current language.
    controlla.setCaption(testoControlla);
    esegui.setCaption(testoEsegui);
    messaggio.setCaption(testoOsservazioni);
    // Neither checking nor showing the result is possible until new numbers are in place.
    controlla.setEnabled(false);
    esegui.setEnabled(false);
    addendifalsi();
    // Twenty blanks, not an empty string.
    risultato.setCaption(std::string(20, ' '));
}

void sottrazione::textvuoti()
{
    Text1.setText("");
    Text2.setText("");
    Text3.setText("");
}

void sottrazione::textInabili()
{
    Text1.setEnabled(false);
    Text2.setEnabled(false);
    Text3.setEnabled(false);
}

// Shows the working time and hides the range frame, its options and the language panel together.
void sottrazione::noframe1()
{
    oraggiornata.setVisible(true);
    Frame1.setVisible(false);
    Option1.setVisible(false);
    Option2.setVisible(false);
    Option3.setVisible(false);
    Frame3.setVisible(false);
}

// Clears both mode options; Frame2 itself keeps its visibility.
void sottrazione::noframe2()
{
    computer.setValue(false);
    sceltamia.setValue(false);
}

// Hides the range frame and its options, without touching Frame3 or oraggiornata as noframe1 does.
void sottrazione::frame1falso()
{
    Frame1.setVisible(false);
    Option1.setVisible(false);
    Option2.setVisible(false);
    Option3.setVisible(false);
}

void sottrazione::addendifalsi()
{
    secondoaddendo.setCaption(" ");
    primoaddendo.setCaption(" ");
}

void sottrazione::scrivi1addendo() { primoaddendo.setCaption(testoScriviPrimo); }
void sottrazione::scrivi2addendo() { secondoaddendo.setCaption(testoScriviSecondo); }
void sottrazione::scrivirisultato() { risultato.setCaption(testoScriviRisultato); }

// Zeroes the working time and both counters; the captions showing them are not updated here.
void sottrazione::azzeratempo()
{
    secondi = 0;
    minuti = 0;
    contaErrori = 0;
    contaDomande = 0;
}

// ---- Start-up and exit -----------------------------------------------------

void sottrazione::Form_Load()
{
    // The window takes the environment's screen size and is placed at the top-left corner.
    ran("Form_Load");
    contaDomande = 0;
    contaErrori = 0;
    setWidth(env_.screenWidth);
    setHeight(env_.screenHeight);
    setLeft(0);
    setTop(0);
    Option1.setValue(false);
    Option2.setValue(false);
    Option3.setValue(false);
    // Ticks come every 1000 ms, so one tick is one second, in step with secondi counting 0 to 59.
    Timer1.setInterval(1000);
    textInabili();
    frame1falso();
    controlla.setEnabled(false);
    esegui.setEnabled(false);
    // The choice of mode stays hidden until a language is chosen.
    Frame2.setVisible(false);
    // At start-up the slots are still empty, so these twelve captions start out blank.
    captionsFromSlots();
}

// The twelve captions that start-up and every language choice take from the slots.
void sottrazione::captionsFromSlots()
{
    controlla.setCaption(testoControlla);
    esegui.setCaption(testoEsegui);
    Label5.setCaption(testoIstruzioni);
    Label4.setCaption(testoTitolo);
    errori.setCaption(testoErrori0);
    domande.setCaption(testoDomande0);
    Azzera.setCaption(testoAzzera);
    pulisci.setCaption(testoPulisci);
    Frame2.setCaption(testoScelta);
    // Frame1 and computer both take testoSceglieIlPc.
    Frame1.setCaption(testoSceglieIlPc);
    sceltamia.setCaption(testoScelgoIo);
    computer.setCaption(testoSceglieIlPc);
}

void sottrazione::esci_Click()
{
    ran("esci_Click");
    // Ends the window through the base class's unload.
    unload();
}
