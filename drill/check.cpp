// Checking the answer, showing the result, clearing the board, resetting.
#include "window/sottrazione.h"

// Counts the question, then recomputes the difference from the two number boxes and compares it
// with the answer box. For example, 15 and 7 with an answer of 8 give d = 8, which matches, so
// giusto runs. Any other answer runs errato and re-enables Text3 so the child can try again.
// esegui is enabled either way.
void sottrazione::controlla_Click()
{
    ran("controlla_Click");
    addOne(contaDomande);
    domande.setCaption(testoDomande + numberText(contaDomande));
    primoNumero = textValue(Text1.Text());
    secondoNumero = textValue(Text2.Text());
    const double d = primoNumero - secondoNumero;
    rispostaData = textValue(Text3.Text());
    esegui.setEnabled(true);
    if (d == rispostaData) {
        giusto();
    } else {
        errato();
        Text3.setEnabled(true);
    }
    pulisci.setEnabled(true);
}

// The numbers and their difference, read afresh from the two number boxes.
static void readDifference(sottrazione& w)
{
    // Both giusto and esegui_Click call this, so their messages always show the numbers that the
    // boxes hold at that moment, not the ones stored by an earlier check.
    w.primoNumero = textValue(w.Text1.Text());
    w.secondoNumero = textValue(w.Text2.Text());
    w.differenza = w.primoNumero - w.secondoNumero;
    w.testoDifferenza = numberText(w.differenza);
}

void sottrazione::giusto()
{
    readDifference(*this);
    messGiusto.setCaption(testoGiusta + numberText(primoNumero) + " - " + numberText(secondoNumero) + " = "
                          + testoDifferenza);
    Text3.setEnabled(false);
    pulisco();
}

void sottrazione::errato()
{
    messaggio.setCaption(testoSbagliata);
    // A child who checks two wrong answers gets two errors and two questions, since
    // controlla_Click counts a question on every check.
    addOne(contaErrori);
    errori.setCaption(testoErrori + numberText(contaErrori));
}

void sottrazione::esegui_Click()
{
    ran("esegui_Click");
    readDifference(*this);
    messaggio.setCaption(testoRisultatoE + testoDifferenza);
    Text3.setEnabled(false);
    controlla.setEnabled(false);
    esegui.setEnabled(false);
}

void sottrazione::pulisci_Click()
{
    ran("pulisci_Click");
    // setValue does not run the buttons' Click, so clearing them draws no new numbers.
    Option1.setValue(false);
    Option2.setValue(false);
    Option3.setValue(false);
    // Each setText on a box that holds text runs that box's Change handler, nested, before the
    // next line runs.
    Text1.setText("");
    Text2.setText("");
    Text3.setText("");
    textInabili();
    controlla.setCaption(testoControlla);
    esegui.setCaption(testoEsegui);
    messaggio.setCaption(testoOsservazioni);
    risultato.setCaption("");
    controlla.setEnabled(false);
    esegui.setEnabled(false);
    messGiusto.setCaption("");
    // In the child's own mode, only Text1 is reopened, and its prompt is shown again.
    if (modoScelta == 1) {
        scrivi1addendo();
        secondoaddendo.setCaption("");
        Text1.setEnabled(true);
        Text1.setFocus();
    }
}

void sottrazione::Azzera_Click()
{
    ran("Azzera_Click");
    pulisco();
    textInabili();
    sceltamia.setValue(false);
    computer.setValue(false);
    domande.setCaption(testoDomande0);
    errori.setCaption(testoErrori0);
    // Timer1_Timer counts from these values, so the elapsed time shown restarts from zero on the
    // next tick.
    secondi = 0;
    minuti = 0;
    contaErrori = 0;
    contaDomande = 0;
    noframe1();
    noframe2();
}
