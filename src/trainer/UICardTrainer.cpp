#include "trainer/UICardTrainer.h"

#include "engine/Element.h"
#include "table/UICardFaces.h"

namespace vp {

VP_REGISTER_COMPONENT(UICardTrainer);

// The first use sets the card up: face hidden, its picture taken. That first use is usually a
// Flip, while the panel is still hidden and before the card has ever been active; setting up
// only once keeps the card that Flip showed instead of turning it face down again when the
// panel then appears.
void UICardTrainer::SetUp() {
    if (setUp_) return;
    BindReferences();
    setUp_ = true;
    faceImage->SetActive(false);
    face = faceImage->Picture();
}

void UICardTrainer::Start() {
    SetUp();
}

void UICardTrainer::Flip(Suit suit, Value value) {
    SetUp();
    cardValue = value;
    if (value == Value::Nothing) {
        backImage->SetActive(true);
        faceImage->SetActive(false);
        return;
    }
    face = UICardFaces::Picture(suit, value);
    faceImage->SetPicture(face);
    faceImage->SetActive(true);
    backImage->SetActive(false);
}

}  // namespace vp
