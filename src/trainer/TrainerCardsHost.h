#pragma once

namespace vp {

// The component that owns the table cards: the trainer's panel asks it to show the
// recommended hold on them while the tooltip is pressed, and the final hand again after.
class TrainerCardsHost {
  public:
    virtual ~TrainerCardsHost() = default;
    virtual void ShowTrainerCards() = 0;
    virtual void HideTrainerCards() = 0;
};

}  // namespace vp
