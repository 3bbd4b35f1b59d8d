// The per-frame walk over every enemy-class object: its kind's behaviour
// routine, then the rules all kinds share (wall push, boss bar, age, hit
// cool-down, contact damage, weapon hits with the guard box, and deaths).
#pragma once

void EnemyUpdateAll();
