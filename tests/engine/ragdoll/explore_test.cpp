/*
 * Knocks a running figure down and leaves a trace to look at: a printed line every ten steps and a
 * strip of sketches in one image. It checks nothing about the outcome.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "puppet_fixture.h"
#include "puppet_sketch.h"
using namespace ragdoll_test;
TEST(Explore, HitAndGetUp) {
    PuppetWorld w;
    Figure f = w.figure("A", {0, 0, 0});
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 50);
    Image img(1600, 300);
    for (auto& px : img.rgba) px = 255;
    int cell = 0;
    sketchPuppet(img, *f.puppet, 200 * cell++, 200, f.puppet->muscle(0)->object->position());
    const Vec3 force = f.root->forward() * -3000.0f;
    for (int i : {7, 11}) f.puppet->hit(i, 2, force, f.puppet->muscle(i)->rigidbody->position());
    for (int i = 0; i < 300; ++i) {
        w.step();
        if (i % 10 == 0) printf("t=%.2f state=%s hips=(%.2f %.2f %.2f) clip=%s pin0=%.2f err=%.2f\n", i * 0.02, toString(f.balance->state()),
            f.puppet->muscle(0)->rigidbody->position().x, f.puppet->muscle(0)->rigidbody->position().y, f.puppet->muscle(0)->rigidbody->position().z,
            std::string(f.animator->currentStateName(0)).c_str(), f.puppet->muscle(0)->state.pinWeightMlp, worstError(*f.puppet));
        // Draws at steps 20, 60 and so on to 260, seven sketches after the one made before the
        // blow. Together they fill the eight 200-pixel cells of the 1600-pixel image.
        if (i % 40 == 20 && cell < 8) sketchPuppet(img, *f.puppet, 200 * cell++, 200, f.puppet->muscle(0)->object->position());
    }
    writePng(img, "/tmp/hit.png");
}
