// The once-a-second tick: elapsed working time and the time of day.
#include "window/sottrazione.h"

#include <cstdint>

// The elapsed time is a count of ticks. It stops at 32767 minutes and 59
// seconds (nearly 23 days): past that the label keeps showing that figure.
void sottrazione::Timer1_Timer()
{
    ran("Timer1_Timer");
    if (!(minuti == INT16_MAX && secondi == 59)) {
        secondi += 1;
        if (secondi == 60) {
            secondi = 0;
            addOne(minuti);
        }
    }
    ora.setCaption(testoOre + timeText());
    oraggiornata.setCaption(testoLavorando + "\r" + "Min. " + numberText(minuti) + "  sec. " + numberText(secondi));
}
