#include "game/economy/PurchaseConfirm.h"

#include "game/ui/MenuWindow.h"

namespace korvun {

void PurchaseConfirm::Show(ShopSlot* _slot) {
    (void)_slot;  // the shop has filled in the window's contents
    if (menuWindow) menuWindow->Show(0);
}

void PurchaseConfirm::Hide() {
    if (menuWindow && menuWindow->isOpen()) menuWindow->Hide(0);
}

bool PurchaseConfirm::shown() const { return menuWindow && menuWindow->isOpen(); }

}  // namespace korvun
