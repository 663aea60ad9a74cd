/*
 * Blank 320 by 200 canvases answer for six of the painters, ignoring the studio; linking another
 * definition of one beside these would clash.
 */
#include "studio.h"
art::Canvas PaintFailure(const Studio&) { return art::Canvas(320, 200); }
art::Canvas PaintMissionSheet(const Studio&) { return art::Canvas(320, 200); }
art::Canvas PaintVictory(const Studio&) { return art::Canvas(320, 200); }
art::Canvas PaintVictorySheet(const Studio&) { return art::Canvas(320, 200); }
art::Canvas PaintMenu(const Studio&) { return art::Canvas(320, 200); }
art::Canvas PaintMenuSheet(const Studio&) { return art::Canvas(320, 200); }
