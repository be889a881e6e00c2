#pragma once

// A small shop screen holding the trade dialog, for the tests.

#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/town/StandFill.h"
#include "client/town/TradeDialog.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/ImageBox.h"

namespace Lumra::TradeTest {

// A shop as the shops hold the dialog: the shops' dimmed background, the
// dialog embedded, the wares of shop kind 1, opened and closed the way the
// shop pattern does.
class cTradeShop : public cGameState {
public:
    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        cGameStateManager* manager = cGameStateManager::Get();
        background.SetPlate(true);
        if (!background.Create(renderer, 1, 1) || !background.AddImageFile(u"ResourceFiles/BG/bg00001.lsf")) {
            return false;
        }
        background.SetColor(0xFF505050u);
        manager->FitBackground(&background);
        background.SetDepth(0);
        if (!dialog.Init(app, renderer, cSingleTone<cGameManager>::GetInstance()->GetFontFile(1, 0))) {
            return false;
        }
        dialog.Close();
        return FillShopStand(manager->Player(), 1, dialog.ShopList());
    }
    void OpenTrade()
    {
        dialog.Open();
        trading = true;
    }
    bool Update() override
    {
        if (!trading || !dialog.Update()) {
            return true;
        }
        if (dialog.Closed()) {
            dialog.Close();
            trading = false;
        }
        return true;
    }
    bool Render() override { return background.Render() && dialog.Render(); }
    bool Release() override { return background.Release() && dialog.Release(); }

    cImageBox background;
    cTradeDialog dialog;
    bool trading = false;
};

} // namespace Lumra::TradeTest
