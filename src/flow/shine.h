// The shine: thirty coloured rays turning about the screen centre behind the title and the results.
#pragma once

enum
{
    SHINE_RAYS = 30
};

struct ShineRay
{
    float angle; // radians
    float r, g, b;
    float halfWidth;
    float speed; // radians per second
};

extern ShineRay SHINE_Ray[SHINE_RAYS];
extern float SHINE_Fade;

void SHINE_Init();
void SHINE_Start();
void SHINE_Draw();
