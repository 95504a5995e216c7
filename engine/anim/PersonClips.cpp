#include "engine/anim/PersonClips.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

/// 0..1..0 once per cycle of the phase: 1 at phase 0.
float pulse(float phase) { return 0.5f + 0.5f * std::cos(phase); }

/// Adds a turn after the one a bone already has.
void addTurn(BodyPose& pose, Bone b, float x, float y = 0, float z = 0) {
    pose[b].rotation = pose[b].rotation * fromEuler(Vec3(x, y, z));
}

/// Bends both knees by `kneeDeg` with the thighs forward by half of it, so that the feet stay under
/// the hips (plantFeet then lowers the hips onto them).
void crouch(BodyPose& pose, float kneeDeg) {
    addTurn(pose, Bone::LegL, -kneeDeg * 0.5f);
    addTurn(pose, Bone::LegR, -kneeDeg * 0.5f);
    addTurn(pose, Bone::ShinL, kneeDeg);
    addTurn(pose, Bone::ShinR, kneeDeg);
    addTurn(pose, Bone::Torso, kneeDeg * 0.2f);
}

/// Shifts the hips sideways with the feet kept where they were (the legs lean).
void swayHips(BodyPose& pose, const BodyFigure& fig, float dx) {
    pose[Bone::Hips].offset.x += dx;
    if (!(fig.legLength() > 0)) return;
    float lean = std::asin(std::clamp(dx / fig.legLength(), -1.0f, 1.0f)) / 0.0174532925f;
    addTurn(pose, Bone::LegL, 0, 0, -lean);
    addTurn(pose, Bone::LegR, 0, 0, -lean);
}

void idle(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 4.0f;
    p.turn(Bone::Torso, 1.5f + 1.5f * std::sin(2 * ph));
    p.turn(Bone::Head, 2 * std::sin(2 * ph), 8 * std::sin(ph));
    p.turn(Bone::ArmL, 0, 0, -5 - 1.5f * std::sin(2 * ph));
    p.turn(Bone::ArmR, 0, 0, 5 + 1.5f * std::sin(2 * ph));
    p.turn(Bone::ForearmL, -8);
    p.turn(Bone::ForearmR, -8);
    swayHips(p, fig, 0.02f * std::sin(ph));
    plantFeet(p, fig);
}

void walk(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 1.0f;
    float s = std::sin(ph), c = std::cos(ph);
    p.turn(Bone::LegL, -25 * s);
    p.turn(Bone::LegR, 25 * s);
    p.turn(Bone::ShinL, 6 + 35 * std::max(0.0f, c));
    p.turn(Bone::ShinR, 6 + 35 * std::max(0.0f, -c));
    p.turn(Bone::ArmL, 22 * s, 0, -6);
    p.turn(Bone::ArmR, -22 * s, 0, 6);
    p.turn(Bone::ForearmL, -22);
    p.turn(Bone::ForearmR, -22);
    p.turn(Bone::Hips, 0, 6 * s);
    p.turn(Bone::Torso, 4, -10 * s);
    plantFeet(p, fig);  // the hips ride on the leg on the ground: lowest when the legs are furthest apart
}

void run(float t, const BodyFigure& /*fig*/, BodyPose& p) {  // in the air half the time: no feet to plant
    float ph = kTau * t / 0.66f;
    float s = std::sin(ph);
    p.turn(Bone::LegL, -15 - 38 * s);
    p.turn(Bone::LegR, -15 + 38 * s);
    p.turn(Bone::ShinL, 20 + 65 * std::max(0.0f, std::cos(ph - 0.3f)));
    p.turn(Bone::ShinR, 20 + 65 * std::max(0.0f, -std::cos(ph - 0.3f)));
    p.turn(Bone::ArmL, -10 + 45 * s, 0, -8);
    p.turn(Bone::ArmR, -10 - 45 * s, 0, 8);
    p.turn(Bone::ForearmL, -85);
    p.turn(Bone::ForearmR, -85);
    p.turn(Bone::Hips, 0, 8 * s);
    p.turn(Bone::Torso, 12, -14 * s);
    p.turn(Bone::Head, -8, 6 * s);
    p.shift(Bone::Hips, Vec3(0, -0.05f + 0.04f * std::cos(2 * ph), 0));
}

// Disco: the right hand points up and across, the left rests on the hip.
void dance1(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 1.0f;
    p.turn(Bone::ArmR, -30, 0, 90 + 60 * std::sin(ph));
    p.turn(Bone::ForearmR, -10);
    p.turn(Bone::ArmL, 0, 0, -40);
    p.turn(Bone::ForearmL, 0, 0, 80);
    p.turn(Bone::Hips, 0, 0, 5 * std::sin(ph));
    p.turn(Bone::LegL, 0, 0, -5 * std::sin(ph));
    p.turn(Bone::LegR, 0, 0, -5 * std::sin(ph));
    p.turn(Bone::Head, 6 * std::sin(2 * ph), 10 * std::sin(ph));
    swayHips(p, fig, 0.06f * std::sin(ph));
    crouch(p, 10 + 18 * pulse(2 * ph));
    plantFeet(p, fig);
}

// Raise the roof: both hands up and pushing, a bounce on every push.
void dance2(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 0.5f;
    float push = pulse(ph);
    p.turn(Bone::ArmL, 0, 0, -150 + 25 * push);
    p.turn(Bone::ArmR, 0, 0, 150 - 25 * push);
    p.turn(Bone::ForearmL, 0, 0, -40 * push);
    p.turn(Bone::ForearmR, 0, 0, 40 * push);
    p.turn(Bone::Head, 12 * push);
    crouch(p, 8 + 26 * (1 - push));
    plantFeet(p, fig);
}

// The twist: hips and shoulders turn against each other, the feet stay.
void dance3(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 0.8f;
    float s = std::sin(ph);
    p.turn(Bone::Hips, 0, 30 * s);
    p.turn(Bone::LegL, 0, -30 * s);
    p.turn(Bone::LegR, 0, -30 * s);
    p.turn(Bone::Torso, 0, -45 * s);
    p.turn(Bone::Head, 0, 12 * s);
    p.turn(Bone::ArmL, -20, 0, -70);
    p.turn(Bone::ArmR, -20, 0, 70);
    p.turn(Bone::ForearmL, -70);
    p.turn(Bone::ForearmR, -70);
    crouch(p, 30 + 12 * std::sin(2 * ph));
    plantFeet(p, fig);
}

// Side steps with a clap in front at each end of the step.
void dance4(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 1.2f;
    float clap = pulse(2 * ph);
    p.turn(Bone::ArmL, -70, -35 * (1 - clap), -10);
    p.turn(Bone::ArmR, -70, 35 * (1 - clap), 10);
    p.turn(Bone::ForearmL, -45);
    p.turn(Bone::ForearmR, -45);
    p.turn(Bone::LegL, 0, 0, -6);
    p.turn(Bone::LegR, 0, 0, 6);
    p.turn(Bone::Head, 0, 0, 8 * std::sin(ph));
    swayHips(p, fig, 0.16f * std::sin(ph));
    crouch(p, 6 + 18 * (1 - clap));
    plantFeet(p, fig);
}

// A wave that runs from the left hand over the shoulders to the right hand.
void dance5(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 1.6f;
    p.turn(Bone::ArmL, 0, 0, -90 + 22 * std::sin(ph));
    p.turn(Bone::ForearmL, 0, 0, -30 * std::sin(ph - 1.0f));
    p.turn(Bone::Torso, 0, 0, 6 * std::sin(ph - 1.6f));
    p.turn(Bone::Head, 0, 0, 10 * std::sin(ph - 1.8f));
    p.turn(Bone::ArmR, 0, 0, 90 + 22 * std::sin(ph - 2.6f));
    p.turn(Bone::ForearmR, 0, 0, 30 * std::sin(ph - 3.4f));
    swayHips(p, fig, 0.04f * std::sin(ph));
    crouch(p, 12 + 8 * std::sin(2 * ph));
    plantFeet(p, fig);
}

void guitar(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 0.5f;
    float beat = 0.5f + 0.5f * std::sin(ph);
    p.turn(Bone::ArmL, -45, 0, -25);       // holds the neck out to the left
    p.turn(Bone::ForearmL, -50, 20);
    p.turn(Bone::ArmR, -25, 0, 12);        // strums across the body
    p.turn(Bone::ForearmR, -95 + 20 * std::sin(ph), -25);
    p.turn(Bone::Head, 6 + 12 * beat);
    p.turn(Bone::Torso, 6 + 3 * beat);
    p.turn(Bone::LegR, -10 * beat);
    p.turn(Bone::ShinR, 12 * beat);
    crouch(p, 10);
    plantFeet(p, fig);
}

// Pistol held out in both hands, a kick at the start of every cycle.
void shoot1(float t, const BodyFigure& fig, BodyPose& p) {
    float kick = std::exp(-t * 14);
    p.turn(Bone::ArmR, -88 - 25 * kick, -8);
    p.turn(Bone::ForearmR, -4 - 12 * kick);
    p.turn(Bone::ArmL, -80 - 18 * kick, 28);
    p.turn(Bone::ForearmL, -22);
    p.turn(Bone::Torso, -4 * kick, -8);
    p.turn(Bone::Head, 5 - 5 * kick, 4);
    p.turn(Bone::LegL, -12);
    p.turn(Bone::LegR, 10);
    crouch(p, 12);
    plantFeet(p, fig);
}

// A rifle at the shoulder, two shots per cycle.
void shoot2(float t, const BodyFigure& fig, BodyPose& p) {
    float kick = std::exp(-14 * std::fmod(t, 0.45f));
    p.turn(Bone::ArmR, -45 - 10 * kick, 0, 25);
    p.turn(Bone::ForearmR, -88);
    p.turn(Bone::ArmL, -85 - 10 * kick, 20);
    p.turn(Bone::ForearmL, -18);
    p.turn(Bone::Head, 10, -5);
    p.turn(Bone::Torso, 5 - 6 * kick);
    p.turn(Bone::LegL, -15);
    p.turn(Bone::LegR, 8);
    p.shift(Bone::Hips, Vec3(0, 0, -0.04f * kick));
    crouch(p, 25);
    plantFeet(p, fig);
}

// Seated: thighs level, shins down, hands on the knees. The hips drop by about a thigh's length so
// that the feet stay on the ground where the standing figure's were (a seat 0.5 high under the root).
void sit(float t, const BodyFigure& fig, BodyPose& p) {
    float ph = kTau * t / 3.0f;
    p.turn(Bone::LegL, -90, 0, -4);
    p.turn(Bone::LegR, -90, 0, 4);
    p.turn(Bone::ShinL, 90);
    p.turn(Bone::ShinR, 90);
    p.turn(Bone::ArmL, -30, 0, -6);
    p.turn(Bone::ArmR, -30, 0, 6);
    p.turn(Bone::ForearmL, -50);
    p.turn(Bone::ForearmR, -50);
    p.turn(Bone::Torso, 2 + 1.5f * std::sin(2 * ph));
    p.turn(Bone::Head, 0, 10 * std::sin(ph));
    plantFeet(p, fig);
}

}  // namespace

void plantFeet(BodyPose& pose, const BodyFigure& fig) {
    if (!(fig.legLength() > 0)) return;
    const Quat hips = pose[Bone::Hips].rotation;
    float lowest = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
        const BonePose& leg = pose[side < 0 ? Bone::LegL : Bone::LegR];
        const BonePose& shin = pose[side < 0 ? Bone::ShinL : Bone::ShinR];
        Vec3 hip = hips * (Vec3(side * fig.hipOffset.x, fig.hipOffset.y, 0) + leg.offset);
        Quat thigh = hips * leg.rotation;
        Vec3 knee = hip + thigh * (Vec3(0, -fig.thigh, 0) + shin.offset);
        Quat lower = thigh * shin.rotation;
        for (float z : {fig.heelZ, fig.toeZ}) lowest = std::min(lowest, (knee + lower * Vec3(0, -fig.shin, z)).y);
    }
    // In the rest pose the soles are hipsHeight below the hips.
    pose[Bone::Hips].offset.y = -fig.hipsHeight - lowest;
}

std::vector<Clip> personClips() {
    // All but the run plant the feet: they need a figure.
    return {
        {"idle", 4.0f, idle, true},     {"walk", 1.0f, walk, true},     {"run", 0.66f, run, false},
        {"dance1", 1.0f, dance1, true}, {"dance2", 0.5f, dance2, true}, {"dance3", 0.8f, dance3, true},
        {"dance4", 1.2f, dance4, true}, {"dance5", 1.6f, dance5, true}, {"guitar", 0.5f, guitar, true},
        {"shoot1", 0.8f, shoot1, true}, {"shoot2", 0.9f, shoot2, true}, {"sit", 3.0f, sit, true},
    };
}

}  // namespace engine
