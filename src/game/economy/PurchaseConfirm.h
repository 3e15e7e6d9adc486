#pragma once
#include "engine/scene/Component.h"

namespace korvun {

class MenuWindow;
class ShopSlot;

// The window that asks before a purchase.
class PurchaseConfirm : public eng::Component {
public:
    MenuWindow* menuWindow = nullptr;
    void Show(ShopSlot* _slot);
    void Hide();
    bool shown() const;
};

}  // namespace korvun
