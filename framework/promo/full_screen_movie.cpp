/*
 * Plays a promotion's video over the whole UI canvas. Show builds a black root with the picture as
 * its child, puts the movie component on the root and starts the clip. The end callback or a touch
 * sets a flag, and Done combines these flags with the video handler's state.
 */
#include "framework/promo/full_screen_movie.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/canvas_manager.h"

namespace Orvane::Promo {

eng::Ref<FullScreenMovie> FullScreenMovie::Show(std::shared_ptr<PromoData> data) {
    eng::Canvas* canvas = UI::CanvasManager::UICanvas();
    eng::SceneObject* parent = canvas ? canvas->object() : nullptr;
    if (!parent || !parent->scene()) {
        eng::log::warn("Cross-promotion: no UI canvas to show the full-screen video on");
        return nullptr;
    }
    eng::Scene* scene = parent->scene();
    eng::SceneObject* root = scene->create(kObjectName, parent);
    root->add<eng::RectTransform>()->stretch();
    root->add<eng::UIImage>()->color = {0, 0, 0, 1}; // takes the touch that ends it
    eng::SceneObject* video = scene->create("Video", root);
    video->add<eng::RectTransform>()->stretch();
    eng::UIImage* picture = video->add<eng::UIImage>();
    picture->preserveAspect = true;
    // Touches must pass through the picture to the black image on the root, whose object carries
    // the pointer handler.
    picture->raycastTarget = false;

    FullScreenMovie* movie = root->add<FullScreenMovie>();
    eng::Ref<FullScreenMovie> self(movie);
    movie->mHandler = std::make_unique<VideoHandler>(
        video, std::move(data),
        [self] {
            if (FullScreenMovie* m = self.get()) m->mEnded = true;
        },
        nullptr);
    movie->mHandler->SetVolume(1);
    if (movie->mHandler->HasVideo()) movie->mHandler->PlayVideo(false);
    return self;
}

// Does not depend on the end callback alone: with no video nothing is played, so the missing video
// itself counts as done.
bool FullScreenMovie::Done() const {
    return mCancelled || mEnded || !mHandler || !mHandler->HasVideo() || mHandler->VideoFailed();
}

} // namespace Orvane::Promo
