#pragma once
// The ragdoll module's public face: the puppet, its muscles, the balance behaviour, props.
#include "engine/ragdoll/behaviour_puppet.h"
#include "engine/ragdoll/muscle.h"
#include "engine/ragdoll/prop_muscle.h"
#include "engine/ragdoll/puppet_master.h"
