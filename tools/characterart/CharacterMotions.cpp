/*
 * Holds a table of named motions and computes the figure's pose for one frame of a clip or of the
 * idle loop. CharacterMotionPose turns the frame into a time from 0 to 1, calls the motion's
 * function for the pose at full strength and, unless the motion opts out, blends that with the
 * default pose through Envelope, so that the clip begins and ends at rest. The motion functions
 * keep no state, so frames can be asked for in any order. CharacterIdlePose stands apart from the
 * table and uses a time scale that closes into a loop.
 */
#include "tools/characterart/CharacterMotions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace
{
using EMouth = ECharacterMouth;
constexpr double TAU = 2 * M_PI;

// Rises from 0 to 1 over [a, b].
double Ease(double t, double a, double b)
{
    // The clamp holds 0 before a and 1 after b, and the cubic is level at both ends: a quarter of
    // the way gives 0.0625 * 2.5, about 0.16. b must be greater than a.
    const double u = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

// 0 at both ends of the clip, 1 in between, with soft shoulders.
double Envelope(double t)
{
    // Full strength is reached in the first fifth and left in the last: t = 0.1 gives 0.5, 0.2 to
    // 0.8 gives 1, and both 0 and 1 give 0.
    return Ease(t, 0, 0.2) * (1 - Ease(t, 0.8, 1));
}

// A jump of that height between a and b of the clip.
double Jump(double t, double a, double b, double height)
{
    if (t <= a || t >= b)
        return 0;
    // A parabola that reaches the full height halfway, at u = 0.5, and is back on the floor at
    // both ends.
    const double u = (t - a) / (b - a);
    return 4 * height * u * (1 - u);
}

// Eyes closed for a blink around time c.
double Blink(double t, double c)
{
    // Gives an eye opening. The half-shut band lets a frame near c catch the lid on its way: in
    // "think", with 18 frames and c = 0.7, frame 11 gives 0.55 and frame 12 gives 0.1.
    const double d = std::fabs(t - c);
    return d < 0.03 ? 0.1 : d < 0.06 ? 0.55 : 1;
}

// The pose at full strength at time t (0 to 1) of the clip.
using CMotionPose = std::function<CCharacterPose(double t, char letter)>;

struct CMotion
{
    int32_t frames;
    CMotionPose pose;
    bool blend = true; // eased in from and out to the idle pose
};

CCharacterPose Happy()
{
    CCharacterPose p;
    p.mouth = EMouth::Grin;
    p.blush = 0.6;
    return p;
}

CCharacterPose Sad()
{
    CCharacterPose p;
    p.mouth = EMouth::Frown;
    p.brow = 0.9;
    p.lookY = 0.8;
    p.armLeft = p.armRight = 0.1;
    p.blush = 0;
    return p;
}

CCharacterPose Cross()
{
    CCharacterPose p;
    p.mouth = EMouth::Teeth;
    p.brow = -1;
    p.blush = 0.9;
    p.anger = 1;
    return p;
}

const std::map<std::string, CMotion>& Motions()
{
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // The keys are the motion names a description may use, and the functions expect t from 0 to 1.
    static const std::map<std::string, CMotion> motions = {
        {"idle-look",
         {16,
          [](double t, char)
          {
              CCharacterPose p;
              p.lookX = std::sin(TAU * t) * 1.0;
              p.eyeLeft = p.eyeRight = Blink(t, 0.5);
              return p;
          }}},
        {"pop-in",
         {18,
          [](double t, char)
          {
              CCharacterPose p;
              // Springs up from nothing, overshoots and settles, then waves hello.
              const double u = Ease(t, 0, 0.45);
              // At t = 0 u is 0, and the floor of 0.02 keeps the scale above zero, which Cairo
              // couldn't invert. At u = 0.5 the added term is 0.25, so the scale is already 0.75.
              p.scale = std::max(0.02, u + 0.25 * std::sin(M_PI * u) * (1 - u) * 4 * u);
              p.squash = 1 + 0.12 * std::sin(TAU * u) * (1 - u);
              const double wave = Ease(t, 0.4, 0.55) * (1 - Ease(t, 0.85, 1));
              p.armRight = 0.35 + wave * (2.2 + 0.45 * std::sin(TAU * 3 * t));
              p.mouth = wave > 0.3 ? EMouth::Open : EMouth::Smile;
              p.mouthSize = 0.8;
              return p;
          },
          false}},
        {"nod",
         {16,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Smile;
              p.mouthSize = 1.25;
              // The absolute value makes three dips out of one and a half cycles; y grows
              // downwards, so the whole figure sinks by up to 2.5.
              p.y = 2.5 * std::fabs(std::sin(TAU * 1.5 * t));
              p.tilt = 0.05 * std::sin(TAU * 1.5 * t);
              p.lookY = 0.3;
              return p;
          }}},
        {"wink",
         {16,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Smirk;
              p.eyeRight = t > 0.3 && t < 0.7 ? 0.1 : 1;
              p.armRight = 1.3;
              p.tilt = -0.06;
              return p;
          }}},
        {"thumbs",
         {16,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.armRight = 2.5 + 0.08 * std::sin(TAU * 2 * t);
              p.happyEyes = true;
              p.eyeLeft = p.eyeRight = 0.1;
              p.y = -1.5 * std::fabs(std::sin(TAU * 2 * t));
              return p;
          }}},
        {"wave",
         {18,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Open;
              p.mouthSize = 0.8;
              p.armRight = 2.4 + 0.5 * std::sin(TAU * 3 * t);
              p.lookX = -0.4;
              return p;
          }}},
        {"clap",
         {18,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Open;
              const double beat = std::sin(TAU * 4 * t);
              p.armLeft = p.armRight = 1.9 + 0.45 * beat;
              p.happyEyes = true;
              p.eyeLeft = p.eyeRight = 0.1;
              p.y = beat > 0 ? -1.5 : 0;
              return p;
          }}},
        {"hop",
         {18,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Open;
              p.lift = Jump(t, 0.25, 0.65, 18);
              // Crouches to 0.9 before take-off, keeps its shape in the air and gives to 0.92 on
              // landing, until t = 0.8, where the blend back to rest begins.
              p.squash = t < 0.25 ? 1 - 0.1 * Ease(t, 0.1, 0.25) : t > 0.65 && t < 0.8 ? 0.92 : 1;
              p.armLeft = p.armRight = p.lift > 0 ? 2.7 : 1.2;
              return p;
          }}},
        {"cheer",
         {20,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Open;
              p.mouthSize = 1.15;
              const double beat = std::sin(TAU * 4 * t);
              p.armLeft = 2.7 + 0.3 * beat;
              p.armRight = 2.7 - 0.3 * beat;
              p.happyEyes = true;
              p.eyeLeft = p.eyeRight = 0.1;
              // Two bursts per clip: the remainder runs up from 0 twice and stays below 1, as the
              // fading of the stars needs.
              p.stars = std::fmod(t * 2, 1.0);
              p.y = -2 * std::fabs(beat);
              return p;
          }}},
        {"cheer-jump",
         {24,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Open;
              p.mouthSize = 1.2;
              p.lift = Jump(t, 0.15, 0.45, 20) + Jump(t, 0.5, 0.8, 14);
              p.squash = p.lift > 0 ? 1.04 : 0.93;
              p.armLeft = p.armRight = 2.8;
              p.happyEyes = true;
              p.eyeLeft = p.eyeRight = 0.1;
              p.stars = std::fmod(t * 1.6, 1.0);
              return p;
          }}},
        {"dance",
         {24,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              const double sway = std::sin(TAU * 3 * t);
              p.tilt = 0.14 * sway;
              p.x = 5 * sway;
              p.armLeft = 1.5 + 1.1 * sway;
              p.armRight = 1.5 - 1.1 * sway;
              p.happyEyes = true;
              p.eyeLeft = p.eyeRight = 0.1;
              p.stars = std::fmod(t * 2, 1.0);
              return p;
          }}},
        {"hurry",
         {18,
          [](double t, char)
          {
              CCharacterPose p;
              p.mouth = EMouth::Flat;
              p.brow = 0.6;
              p.lookX = -1;
              p.armRight = 1.45 + 0.35 * std::sin(TAU * 5 * t);
              p.y = -1.5 * std::fabs(std::sin(TAU * 5 * t));
              p.blush = 0;
              return p;
          }}},
        {"smirk",
         {16,
          [](double t, char)
          {
              CCharacterPose p;
              p.mouth = EMouth::Smirk;
              p.eyeLeft = p.eyeRight = 0.55;
              p.lookX = -0.8;
              p.brow = 0.35;
              p.armLeft = p.armRight = 0.95;
              p.tilt = -0.07 + 0.02 * std::sin(TAU * t);
              return p;
          }}},
        {"gloat",
         {20,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.eyeLeft = p.eyeRight = 0.45;
              p.armLeft = p.armRight = 0.95;
              p.tilt = -0.09;
              p.y = -2 * std::fabs(std::sin(TAU * 5 * t));
              p.lookX = -1;
              return p;
          }}},
        {"laugh",
         {20,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = EMouth::Open;
              p.mouthSize = 1.2;
              p.happyEyes = true;
              p.eyeLeft = p.eyeRight = 0.1;
              p.armLeft = p.armRight = 0.8;
              p.y = -2.5 * std::fabs(std::sin(TAU * 6 * t));
              p.tilt = 0.05 * std::sin(TAU * 3 * t);
              return p;
          }}},
        {"sulk",
         {22,
          [](double t, char)
          {
              CCharacterPose p = Sad();
              p.squash = 0.94;
              p.y = 2;
              p.tilt = 0.05;
              p.drop = Ease(t, 0.2, 0.35);
              // Multiplied so that the blink starts from a lowered lid: 0.7 when open, 0.07 when
              // shut.
              p.eyeLeft = p.eyeRight = 0.7 * Blink(t, 0.6);
              return p;
          }}},
        {"slump",
         {20,
          [](double t, char)
          {
              CCharacterPose p = Sad();
              p.mouth = t < 0.5 ? EMouth::Small : EMouth::Frown;
              p.squash = 1 - 0.1 * Ease(t, 0.3, 0.6);
              p.eyeLeft = p.eyeRight = 0.45;
              p.armLeft = p.armRight = 0;
              return p;
          }}},
        {"shrug",
         {16,
          [](double t, char)
          {
              CCharacterPose p;
              p.mouth = EMouth::Flat;
              p.brow = 0.8;
              // Rises to 1 by 0.4, holds until 0.65 and falls to 0 by 0.8. Arms, height and tilt
              // all follow it, so they move as one.
              const double up = Ease(t, 0.2, 0.4) * (1 - Ease(t, 0.65, 0.8));
              p.armLeft = p.armRight = 0.35 + 1.6 * up;
              p.y = -2 * up;
              p.lookX = 0.6;
              p.tilt = 0.07 * up;
              return p;
          }}},
        {"think",
         {18,
          [](double t, char)
          {
              CCharacterPose p;
              p.mouth = EMouth::Small;
              p.brow = 0.45;
              p.armRight = 2.9;
              p.lookX = -0.7;
              p.lookY = -1;
              p.tilt = 0.04 * std::sin(TAU * t);
              p.eyeLeft = p.eyeRight = Blink(t, 0.7);
              return p;
          }}},
        {"point",
         {18,
          [](double t, char)
          {
              CCharacterPose p = Happy();
              p.mouth = t < 0.5 ? EMouth::Open : EMouth::Smile;
              p.mouthSize = 0.8;
              // Just short of half of pi, so the arm points nearly level, towards the left of the
              // picture like the eyes.
              p.armLeft = 1.45 + 0.08 * std::sin(TAU * 3 * t);
              p.lookX = -1;
              p.lookY = 0.3;
              return p;
          }}},
        {"fume",
         {20,
          [](double t, char)
          {
              CCharacterPose p = Cross();
              // Nine cycles over the 19 steps between 20 frames is nearly half a cycle a step, so
              // the shake changes side almost every frame.
              p.x = 1.5 * std::sin(TAU * 9 * t);
              const double beat = std::sin(TAU * 4 * t);
              p.armLeft = 1.3 + 0.3 * beat;
              p.armRight = 1.3 - 0.3 * beat;
              return p;
          }}},
        {"stomp",
         {22,
          [](double t, char)
          {
              CCharacterPose p = Cross();
              p.mouth = EMouth::Frown;
              // Three cycles without their sign make six steps. Using lift rather than y lets the
              // shadow shrink with each, and the squash below marks the moments near the floor.
              p.lift = 5 * std::fabs(std::sin(TAU * 3 * t));
              p.squash = p.lift < 1 ? 0.93 : 1;
              p.armLeft = p.armRight = 1.1;
              return p;
          }}},
        {"letter",
         {20,
          [](double t, char letter)
          {
              CCharacterPose p = Happy();
              p.letter = letter;
              // Up by a quarter of the clip, held until 0.8 and down at the end. The figure places
              // both the tile and the hands from this value, so they move together.
              p.letterRaise = Ease(t, 0, 0.25) * (1 - Ease(t, 0.8, 1));
              p.mouth = t < 0.35 ? EMouth::Open : EMouth::Grin;
              p.lookY = -1;
              p.y = -1.5 * Ease(t, 0.1, 0.3) * (1 - Ease(t, 0.8, 1));
              return p;
          }}},
    };
    return motions;
}

// The pose between the idle pose (w = 0) and the motion's (w = 1).
CCharacterPose Blend(const CCharacterPose& to, double w)
{
    // The default pose serves as the rest pose. p starts as a copy of the motion's pose, so a new
    // numeric field needs its own mix line here, or it is at full strength from the first frame.
    const CCharacterPose from;
    const auto mix = [w](double a, double b) { return a + (b - a) * w; };
    CCharacterPose p = to;
    p.x = mix(from.x, to.x);
    p.y = mix(from.y, to.y);
    p.lift = mix(from.lift, to.lift);
    p.squash = mix(from.squash, to.squash);
    p.tilt = mix(from.tilt, to.tilt);
    p.scale = mix(from.scale, to.scale);
    p.eyeLeft = mix(from.eyeLeft, to.eyeLeft);
    p.eyeRight = mix(from.eyeRight, to.eyeRight);
    p.lookX = mix(from.lookX, to.lookX);
    p.lookY = mix(from.lookY, to.lookY);
    p.brow = mix(from.brow, to.brow);
    p.mouthSize = mix(from.mouthSize, to.mouthSize);
    p.armLeft = mix(from.armLeft, to.armLeft);
    p.armRight = mix(from.armRight, to.armRight);
    p.blush = mix(from.blush, to.blush);
    p.drop = mix(from.drop, to.drop);
    p.anger = mix(from.anger, to.anger);
    p.letterRaise = mix(from.letterRaise, to.letterRaise);
    // A mouth, a flag or the star phase can't be mixed, so they switch at 0.35. With 16 frames,
    // frame 1 has a w of about 0.26 and keeps the idle mouth; frame 2 has about 0.74 and takes the
    // motion's.
    if (w < 0.35)
    {
        p.mouth = from.mouth;
        p.happyEyes = from.happyEyes;
        p.stars = from.stars;
    }
    // The letter stays through the whole blend so that the tile can be seen sinking, and goes only
    // at full rest.
    if (w <= 0)
        p.letter = 0;
    return p;
}
} // namespace

bool IsCharacterMotion(const std::string& name)
{
    return Motions().count(name) != 0;
}

int32_t CharacterMotionFrames(const std::string& name)
{
    // An unknown name makes at() throw std::out_of_range; IsCharacterMotion tells beforehand.
    return Motions().at(name).frames;
}

CCharacterPose CharacterMotionPose(const std::string& name, int32_t frame, char letter)
{
    const CMotion& motion = Motions().at(name);
    // Dividing by one less than the count makes the last frame exactly 1, where Envelope is 0.
    // This needs a motion of at least two frames, and a frame from 0 to frames - 1.
    const double t = frame / double(motion.frames - 1);
    const CCharacterPose pose = motion.pose(t, letter);
    // An unblended motion makes its own start. Its last frame is replaced by the default pose, so
    // it too ends at rest.
    if (!motion.blend)
        return frame == motion.frames - 1 ? CCharacterPose() : pose;
    return Blend(pose, Envelope(t));
}

CCharacterPose CharacterIdlePose(int32_t frame, int32_t frames)
{
    CCharacterPose p;
    // Divides by the full count, unlike the clips: the last frame stops one step short of frame
    // 0's pose, so the loop doesn't show that pose twice.
    const double t = frame / double(frames);
    p.squash = 1 + 0.025 * std::sin(TAU * t);
    p.armLeft = p.armRight = 0.35 + 0.06 * std::sin(TAU * t);
    // Whole-number division: 16 frames put the blink at frame 11, with 10 and 12 half shut, and 4
    // frames put it at 2.
    const int32_t blink = frames * 11 / 16;
    p.eyeLeft = p.eyeRight = frame == blink ? 0.1 : std::abs(frame - blink) == 1 ? 0.55 : 1;
    return p;
}
