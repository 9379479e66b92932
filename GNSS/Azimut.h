#pragma once
// Full-circle direction angle (radians, [0, 2*pi)) of the plane vector (x2 - x1, y2 - y1), measured from the
// y axis towards the x axis: with x = east and y = north it is the azimuth clockwise from north.
long double Azimuth(long double x1, long double y1, long double x2, long double y2);
