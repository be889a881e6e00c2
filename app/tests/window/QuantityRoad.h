#pragma once

// The road's "How many?": from the dragon screens through the town into the
// infirmary's wares, a ware picked and the quantity's up arrow clicked as a
// hand clicks it, press and release 150 ms apart: one click, one step.

#include "RoadDriver.h"
#include "client/town/Hospital.h"
#include "client/town/TradeDialog.h"
#include "ui/ScrollList.h"
#include "ui/SpinControl.h"

namespace Lumra::Road {

class cQuantityRoad : public cRoadSteps {
public:
    static cTradeDialog* Wares()
    {
        auto* hospital = Settled(kStateHospital) ? dynamic_cast<cHospital*>(Manager().CurrentState()) : nullptr;
        return hospital != nullptr && hospital->Trade().IsShown() ? &hospital->Trade() : nullptr;
    }
    static cTradeDialog* HowMany()
    {
        cTradeDialog* wares = Wares();
        return wares != nullptr && wares->GetMode() == cTradeDialog::kModeBuyQuantity &&
                       wares->QuantityBox().IsVisible()
                   ? wares
                   : nullptr;
    }

    // Starts on a dragon screen whose bar's Town button (1, 4) leads to the town.
    static void AddHowMany(cRoadDriver& road, std::int32_t from)
    {
        road.Add("how many: town", road.Click([from] { return BarButton(from, 1, 4); }));
        road.Add("how many: town", road.AnswerBoxesUntil([] { return Settled(kStateTown); }, [] { return Answer(); }));
        road.Add("infirmary", road.Click([]() -> const cUIBoxWithFP* {
            auto* town = Settled(kStateTown) ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr;
            return town != nullptr && !town->IsInEvent() && !Manager().IsQuickMenuShown() ? town->Button(3) : nullptr;
        }));
        road.Add("infirmary", road.AnswerBoxesUntil([] { return Settled(kStateHospital); }, [] { return Answer(); }));
        road.Add("infirmary tutorial",
                 road.AnswerBoxesUntil([] { return ScreenFree(kStateHospital); }, TutorialClick, 400));
        road.Add("infirmary wares",
                 road.Click([] { return BarButton(kStateHospital, cHospital::kMenuGroup, cHospital::kKeyTrade); }));
        road.Add("a ware", road.ClickAt([]() -> std::optional<std::pair<float, float>> {
            cTradeDialog* wares = Wares();
            if (wares == nullptr || wares->GetMode() != cTradeDialog::kModeBrowse ||
                wares->ShopList().Cells().empty()) {
                return std::nullopt;
            }
            // The cheapest ware, so that the gold pays for two.
            const auto& cells = wares->ShopList().Cells();
            std::size_t cheapest = 0;
            std::int64_t lowest = INT64_MAX;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                ItemInfo item;
                if (cells[i].control != nullptr &&
                    cSingleTone<cGameManager>::GetInstance()->GetItemInfo(cells[i].slot.item_id, item, false) &&
                    item.gold > 0 && item.gold < lowest) {
                    lowest = item.gold;
                    cheapest = i;
                }
            }
            const cScrollList& list = wares->ShopList().List();
            const cUIBoxWithFP& row = *cells[cheapest].control;
            return std::make_pair(float(list.GetX() + row.GetX()) + float(row.GetWidth()) / 2.0f,
                                  float(list.GetY() + row.GetY()) + float(row.GetHeight()) / 2.0f);
        }));
        road.Add("how many", road.Until([] { return HowMany() != nullptr; }, 400));
        road.Add("how many", road.Shot("how_many"));
        road.Add("how many: 1", [&road] {
            cTradeDialog* wares = HowMany();
            const std::u16string shown = wares != nullptr ? wares->QuantityBox().Shown() : u"(closed)";
            if (shown != u"1") {
                road.Report("\"How many?\" opened at " + ToUtf8(shown) + ", not 1");
            }
            return true;
        });
        road.Add("how many: up arrow", road.ClickHeld(
                                           []() -> const cUIBoxWithFP* {
                                               cTradeDialog* wares = HowMany();
                                               return wares != nullptr ? &wares->QuantityBox().IncreaseButton()
                                                                       : nullptr;
                                           },
                                           150));
        // Longer than the repeat would wait: a second step would have come.
        road.Add("how many: 2", road.Until([] { return HowMany() != nullptr; }, 600));
        road.Add("how many: 2", [&road] {
            cTradeDialog* wares = HowMany();
            const std::u16string shown = wares != nullptr ? wares->QuantityBox().Shown() : u"(closed)";
            if (shown != u"2") {
                road.Report("one click of the up arrow shows " + ToUtf8(shown) + ", not 2");
            }
            return true;
        });
        road.Add("how many: 2", road.Shot("how_many_2"));
        // The same 150 ms click while every frame takes 300 ms more, as on a
        // busy machine: the press and the release come within one frame and
        // are read a slow frame apart, and still one click is one step.
        road.Add("how many: up arrow, slow frames",
                 cRoadDriver::SlowFrames(road.ClickBetweenFrames(
                                             []() -> const cUIBoxWithFP* {
                                                 cTradeDialog* wares = HowMany();
                                                 return wares != nullptr ? &wares->QuantityBox().IncreaseButton()
                                                                         : nullptr;
                                             },
                                             150),
                                         300));
        road.Add("how many: 3", road.Until([] { return HowMany() != nullptr; }, 600));
        road.Add("how many: 3", [&road] {
            cTradeDialog* wares = HowMany();
            const std::u16string shown = wares != nullptr ? wares->QuantityBox().Shown() : u"(closed)";
            if (shown != u"3") {
                road.Report("one click of the up arrow over slow frames shows " + ToUtf8(shown) + ", not 3");
            }
            return true;
        });
        road.Add("how many: 3", road.Shot("how_many_3"));
    }
};

} // namespace Lumra::Road
