/*
 * Gathers a layer's children as pieces on the first call, and on later calls gives those pieces
 * their full touch count and shows them again.
 */
#include "modes/dalgona/piece.h"

namespace Dalgona_Candy {

void DalgonaCandy_CandyLayer::Init() {
    if (!isInited) {
        isInited = true;
        pieces.clear();
        for (size_t i = 0; i < object()->childCount(); ++i) {
            eng::SceneObject* child = object()->child(i);
            DalgonaCandy_Piece* p = child->get<DalgonaCandy_Piece>();
            if (!p) p = child->add<DalgonaCandy_Piece>();
            p->live = live;
            pieces.push_back(p);
        }
        return;
    }
    // Covers only the pieces gathered the first time, not children added since.
    for (auto& ref : pieces)
        if (DalgonaCandy_Piece* p = ref.get()) {
            p->live = live;
            p->object()->setActive(true);
        }
}

} // namespace Dalgona_Candy
