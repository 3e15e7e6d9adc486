#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;
struct Treasure;

// An arithmetic riddle with a prize for the right answer.
class SpecialEncounterCalculations : public eng::Component, public SingleInstance<SpecialEncounterCalculations> {
public:
    enum class Outcome { open = 0, won = 1, lost = 2 };
    struct Riddle {
        std::string text;  // "a + b = ?"
        int answer = 0;
        int wrong1 = 0, wrong2 = 0;
        int correctButton = 1;            // 1 to 3
        std::array<int, 3> buttons{};     // what each button shows
    };

    void Show(Location* _location, SpecialEncounter* _encounter);
    void Refresh();
    void ButtonChosen(int _button);
    void Button1_chosen() { ButtonChosen(1); }
    void Button2_chosen() { ButtonChosen(2); }
    void Button3_chosen() { ButtonChosen(3); }
    void Close();

    // A riddle drawn from the rules' stream.
    static Riddle MakeRiddle();
    // Places the answer on _correctButton (1 to 3) and the wrong ones in button order.
    static std::array<int, 3> ButtonOrder(int _answer, int _wrong1, int _wrong2, int _correctButton);
    // The prize's amount for its kind of treasure.
    static int32_t GenerateAmount(const Treasure* _treasure);
    // A prize from one of the area's three treasure tables, or none without an area.
    static Treasure* GenerateTreasure();

    std::function<void()> changed;
    std::vector<std::string> Texts{"riddle_text_1", "riddle_text_2", "riddle_text_3"};
    std::string mainText;
    Riddle riddle;
    int CorrectButton = 1;
    Treasure* PriceTreasure = nullptr;
    int32_t PrizeAmount = 0;
    Outcome outcome = Outcome::open;
    bool shown = false;
    Location* location = nullptr;
    SpecialEncounter* encounter = nullptr;
};

}  // namespace korvun
