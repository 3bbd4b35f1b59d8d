// Jointed figures: a pose (hip, lean, where the feet and hands are) plus a
// style (proportions, colours, gear) gives a character frame. Knees and
// elbows are solved from the pose, so frames are authored as a handful of
// picture coordinates in content/sprites/*.pose.
#pragma once

#include "art.h"

namespace cg {

enum class Gear { None, Sword, Gun, Staff, Pistol };

struct FigureStyle {
  float thigh = 15.5f, shin = 15.5f, upperArm = 13, foreArm = 13, torso = 22, headR = 8;
  float thighW = 7, shinW = 6, armW = 5, torsoTop = 13, torsoBottom = 10, bootLen = 7;
  Col skin = rgb(255, 214, 186), hair = rgb(168, 36, 52), hairLight = rgb(230, 90, 90);
  Col body = rgb(40, 80, 170), bodyLight = rgb(110, 160, 240), trim = rgb(244, 244, 250);
  Col legs = rgb(40, 34, 60), boots = rgb(110, 60, 40);
  bool skirt = true, ponytail = true, helmet = false, cape = false, shield = false, visor = false;
  Col cape1 = rgb(120, 40, 150), cape2 = rgb(70, 20, 100);
  Gear gear = Gear::None;
  Col gearCol = rgb(200, 206, 220);
  float sole = 0;  // extra depth under the foot, along the shin, in pose pixels
};

// Draws the figure (facing left) into the canvas, pose coordinates scaled by
// `scale` and shifted by (ox, oy). No outline: callers finish the canvas.
void drawFigure(Canvas& c, const Pose& p, const FigureStyle& s, float scale = 1, float ox = 0, float oy = 0);

FigureStyle heroineStyle();
FigureStyle rivalStyle();
FigureStyle gunnerStyle();
FigureStyle soldierStyle();

const Pose* findPose(const Ctx& ctx, const char* figure, int id);

// Large renditions for pictures: the frame's pose at an integer scale,
// finished with an outline scaled to match.
Canvas heroinePicture(const Ctx& ctx, int poseId, int scale);
Canvas rivalPicture(const Ctx& ctx, int poseId, int scale);

}  // namespace cg
