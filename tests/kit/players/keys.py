"""WebDriver's key values (Selenium's Keys) for the session language's key
names: the keypad's keys by their own values, so that the page has them at
the keypad's place."""
from kit.page import Keys

# The keypad's keys with Num Lock off: WebDriver's own key values, which
# Selenium's Keys does not name.
NUMPAD_END, NUMPAD_HOME, NUMPAD_LEFT, NUMPAD_UP, NUMPAD_RIGHT, NUMPAD_INSERT, NUMPAD_DELETE = (
    "\ue056", "\ue057", "\ue058", "\ue059", "\ue05a", "\ue05c", "\ue05d")

KEY_VALUES = {"Tab": Keys.TAB, "Left": Keys.LEFT, "Right": Keys.RIGHT, "Home": Keys.HOME, "End": Keys.END,
              "Delete": Keys.DELETE, "BackSpace": Keys.BACKSPACE, "Return": Keys.RETURN, "Escape": Keys.ESCAPE,
              "space": " ", "F10": Keys.F10, "Alt": Keys.ALT, **{f"KP_{d}": getattr(Keys, f"NUMPAD{d}") for d in range(10)},
              "KP_Decimal": Keys.DECIMAL, "KP_Add": Keys.ADD, "KP_Subtract": Keys.SUBTRACT, "KP_Enter": Keys.ENTER,
              "KP_End": NUMPAD_END, "KP_Home": NUMPAD_HOME, "KP_Left": NUMPAD_LEFT, "KP_Up": NUMPAD_UP,
              "KP_Right": NUMPAD_RIGHT, "KP_Insert": NUMPAD_INSERT, "KP_Delete": NUMPAD_DELETE,
              "KP_Begin": Keys.CLEAR}
MODIFIERS = {"ctrl": Keys.CONTROL, "alt": Keys.ALT, "shift": Keys.SHIFT}


def value(name, shift=False):
    """The key value of a key name (a letter with Shift: its capital)."""
    if shift and len(name) == 1 and name.isalpha():
        return name.upper()
    return KEY_VALUES.get(name, name)


def modifiers(ctrl=False, alt=False, shift=False):
    return [MODIFIERS[m] for m, on in (("ctrl", ctrl), ("alt", alt), ("shift", shift)) if on]
