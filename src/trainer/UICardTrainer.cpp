#include "trainer/UICardTrainer.h"

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "table/UICardFaces.h"

namespace vp {

VP_REGISTER_COMPONENT(UICardTrainer);

void UICardTrainer::Configure(const nlohmann::json& fields) {
    facePath_ = ReadString(fields, "faceImage", facePath_);
    backPath_ = ReadString(fields, "backImage", backPath_);
}

// The first use sets the card up: face hidden, its picture taken. That first use is usually a
// Flip, while the panel is still hidden and before the card has ever been active; setting up
// only once keeps the card that Flip showed instead of turning it face down again when the
// panel then appears.
void UICardTrainer::Resolve() {
    if (faceImage != nullptr) return;
    faceImage = &element().Get(facePath_);
    backImage = &element().Get(backPath_);
    faceImage->SetActive(false);
    face = faceImage->Picture();
}

void UICardTrainer::Start() {
    Resolve();
}

void UICardTrainer::Flip(Suit suit, Value value) {
    Resolve();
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
