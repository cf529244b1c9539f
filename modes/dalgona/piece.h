#pragma once
// Candy pieces and layers: the groove is a layer of small pieces that crumble when the
// needle has touched each of them `live` times.
#include <vector>

#include "engine/core/object.h"

namespace Dalgona_Candy {

class DalgonaCandy_Piece : public eng::ComponentOf<DalgonaCandy_Piece> {
  public:
    int live = 1; // touches left
};

class DalgonaCandy_CandyLayer : public eng::ComponentOf<DalgonaCandy_CandyLayer> {
  public:
    int live = 1; // touches each piece takes
    bool isInited = false;
    std::vector<eng::Ref<DalgonaCandy_Piece>> pieces;

    // First time: a piece on every child, collected; later: every piece whole and shown.
    void Init();
    size_t PieceCount() const { return object()->childCount(); }
};

} // namespace Dalgona_Candy
