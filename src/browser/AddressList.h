#pragma once

#include <QString>
#include <QStringList>

// An address list after a page is entered: the address moves to (or is put at) the top, and is
// held once. Entries are compared exactly, so addresses that differ only in case are distinct.
QStringList UpdateAddressList(const QStringList &list, const QString &address);

// Whether an address box shows the page's address when a page is entered. While the person
// edits the box (it has the focus and its text is no longer what the window last put there, or
// sent with Enter) the page's loads, reloads and frames leave the text alone.
bool AddressBoxFollowsPage(bool hasFocus, const QString &text, const QString &followed);

// What Esc in an address box does: edited text gives way to the page's address first, and a
// box that shows the page's address hands the keys to the page.
enum class AddressBoxEsc { RestorePageAddress, FocusPage };
AddressBoxEsc EscInAddressBox(const QString &text, const QString &pageAddress);
