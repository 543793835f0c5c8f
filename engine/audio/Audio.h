#pragma once
// engine/audio: the game's sound, made by the game itself. Sound tables (JSON) synthesized once into
// buffers, songs played by a pattern sequencer into gapless loops, a mixer of voices with sound and
// music buses, voice stealing, ducking and a soft limiter, fed through a lock-free queue; the module
// that the game asks for sounds, music and vibrations; the WAV capture. It opens no device and knows
// no browser: engine/platform renders the mixer from SDL's audio callback or Web Audio.
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/CommandQueue.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/Song.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundTable.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/WavCapture.h"
