/*
 * Helpers for the address boxes: an entered address moves to the list's top, and focus and text
 * decide whether the box follows the page and what Esc does.
 */
#include "browser/AddressList.h"

QStringList UpdateAddressList(const QStringList &list, const QString &address)
{
    QStringList out = list;
    const qsizetype found = out.indexOf(address);
    if (found >= 0)
        out.removeAt(found);
    out.insert(0, address);
    return out;
}

bool AddressBoxFollowsPage(bool hasFocus, const QString &text, const QString &followed)
{
    // Focused text that differs from the followed text is an edit in progress, so page loads leave
    // it alone.
    return !hasFocus || text == followed;
}

AddressBoxEsc EscInAddressBox(const QString &text, const QString &pageAddress)
{
    return text == pageAddress ? AddressBoxEsc::FocusPage : AddressBoxEsc::RestorePageAddress;
}
