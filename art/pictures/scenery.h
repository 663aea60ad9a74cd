// The plant's outline against an evening or night sky, shared by the menu
// and the victory picture: towers, dome, chimney and hall as one silhouette.
#pragma once

// Whether the point lies inside the plant's silhouette, whose hall stands on
// the ground line at ground.
bool PlantSilhouette(double x, double y, double ground);
