"""Sound recipes (synthesised by the front end; see docs/recipes.md)."""

def sounds():
    def tone(wave, freq, seconds, **kw):
        d = dict(wave=wave, freq=freq, seconds=seconds)
        d.update(kw)
        return d
    def seq(wave, notes, bpm=120, steps=2, **kw):
        d = dict(wave=wave, notes=notes, bpm=bpm, steps=steps)
        d.update(kw)
        return d
    def clip(volume, *voices, reverb=None, loop=False):
        d = dict(volume=volume, voices=list(voices))
        if reverb:
            d["reverb"] = reverb
        if loop:
            d["loop"] = True
        return d

    # Every city's tune is played by the same band: a detuned triangle lead, a filtered square
    # bass, a soft saw pad holding one chord a bar, a kick that drops in pitch and a hi-hat of
    # filtered noise, in a small room. Each city has its own tune, key and tempo.
    def tune(bpm, lead, bass, chords, kick, hat, bass_steps=1, bars=8):
        beats_kick = len(kick.split())
        beats_hat = len(hat.split())
        return clip(0.5,
                    seq("triangle", lead, bpm, 2, detune=[7, 2], adsr=[0.01, 0.12, 0.55, 0.08], lowpass=3200, volume=0.5),
                    seq("square", bass, bpm, bass_steps, adsr=[0.005, 0.1, 0.6, 0.05], lowpass=700, volume=0.45),
                    seq("saw", chords, bpm, 1, gate=3.9, detune=[12, 3], adsr=[0.25, 0.5, 0.7, 0.6], lowpass=1400,
                        volume=0.16),
                    seq("sine", kick, bpm, 2, repeat=bars * 8 // beats_kick, drop=[24, 0.06],
                        adsr=[0.001, 0.16, 0, 0.04], volume=0.6),
                    seq("noise", hat, bpm, 2, repeat=bars * 8 // beats_hat, highpass=7000, lowpass=12000, gate=0.5,
                        adsr=[0.001, 0.03, 0, 0.01], volume=0.22),
                    reverb=[0.18, 1.2], loop=True)

    c = {
        # Maple Street: C major, bright and easy.
        "Music": tune(112,
                      "E5 - G5 E5 C5 - D5 E5 A4 - C5 E5 A5 G5 E5 - F5 - A5 F5 C5 - D5 F5 G5 - B4 D5 G5 F5 D5 B4 "
                      "E5 - G5 E5 C6 - B5 A5 A5 - E5 C5 A4 B4 C5 E5 F5 A5 C6 A5 F5 E5 D5 C5 D5 - B4 - C5 - - -",
                      "C3 C3 G2 C3 A2 A2 E2 A2 F2 F2 C3 F2 G2 G2 D3 G2 C3 C3 G2 C3 A2 A2 E2 A2 F2 F2 C3 F2 G2 G2 B2 C3",
                      "C4+E4+G4 - - - A3+C4+E4 - - - F3+A3+C4 - - - G3+B3+D4 - - - "
                      "C4+E4+G4 - - - A3+C4+E4 - - - F3+A3+C4 - - - G3+B3+D4 - - -",
                      "C2 - - - C2 - - -", "- C4 - C4 - C4 - C4"),
        # Harbor Bay: G major, slow and swaying.
        "MusicHarbor": tune(96,
                            "B4 - D5 - G5 - F#5 E5 E5 - - G5 B4 - - - C5 - E5 - G5 - A5 G5 F#5 - A5 - D5 - - - "
                            "B4 - D5 - G5 - B5 A5 G5 - E5 - B4 - E5 - C5 E5 G5 C6 B5 - A5 - A5 - F#5 - G5 - - -",
                            "G2 D3 G2 D3 E2 B2 E2 B2 C3 G2 C3 G2 D3 A2 D3 A2 G2 D3 G2 D3 E2 B2 E2 B2 C3 G2 C3 G2 D3 A2 G2 -",
                            "G3+B3+D4 - - - E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - - "
                            "G3+B3+D4 - - - E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - -",
                            "C2 - - - - - - -", "- - C4 - - - C4 -"),
        # Downtown Heights: A minor, busy and funky.
        "MusicDowntown": tune(124,
                              "A4 C5 E5 - D5 C5 A4 - D5 F5 A5 - G5 F5 D5 - E5 G5 B5 - A5 G5 E5 D5 C5 - A4 - - - E5 G5 "
                              "A5 - G5 E5 - C5 D5 E5 F5 - E5 D5 - C5 D5 F5 G5 - F5 E5 - D5 E5 G5 E5 - D5 - B4 - - -",
                              "A2 A3 A2 - A2 A3 G2 A2 D2 D3 D2 - D2 D3 C3 D3 E2 E3 E2 - E2 E3 D3 E3 A2 A3 A2 - A2 - E2 G2 "
                              "F2 F3 F2 - F2 F3 E2 F2 G2 G3 G2 - G2 G3 F2 G2 A2 A3 A2 - A2 A3 G2 A2 E2 E3 E2 - B2 - G#2 -",
                              "A3+C4+E4 - - - D4+F4+A4 - - - E3+G3+B3 - - - A3+C4+E4 - - - "
                              "F3+A3+C4 - - - G3+B3+D4 - - - A3+C4+E4 - - - E3+G#3+B3 - - -",
                              "C2 - - C2 - - C2 -", "C4 C4 C4 C4 C4 C4 C4 C4", bass_steps=2),
        # Airport Quarter: D major, driving.
        "MusicAirport": tune(132,
                             "F#5 - A5 - D6 - A5 F#5 E5 - A5 - C#6 - A5 E5 D5 - F#5 - B5 - F#5 D5 G5 - B5 - D6 - B5 G5 "
                             "F#5 A5 D6 A5 F#5 A5 D6 E6 E5 A5 C#6 A5 E5 A5 C#6 E6 D5 F#5 B5 F#5 D5 F#5 B5 D6 B5 - A5 - G5 - A5 -",
                             "D2 D2 D3 D2 D2 D2 D3 D2 A1 A1 A2 A1 A1 A1 A2 A1 B1 B1 B2 B1 B1 B1 B2 B1 G1 G1 G2 G1 G1 G1 G2 G1 "
                             "D2 D2 D3 D2 D2 D2 D3 D2 A1 A1 A2 A1 A1 A1 A2 A1 B1 B1 B2 B1 B1 B1 B2 B1 G1 G1 G2 G1 A1 A1 A2 A1",
                             "D4+F#4+A4 - - - A3+C#4+E4 - - - B3+D4+F#4 - - - G3+B3+D4 - - - "
                             "D4+F#4+A4 - - - A3+C#4+E4 - - - B3+D4+F#4 - - - G3+B3+D4 - - -",
                             "C2 - C2 - C2 - C2 -", "- C4 - C4 - C4 - C4", bass_steps=2),
        # The wheel's own tune: the same band in a hurry.
        "SpinWheel": tune(150,
                          "E5 G5 B5 G5 E5 G5 C6 G5 D5 F#5 A5 F#5 D5 F#5 B5 F#5 E5 G5 B5 G5 E5 G5 C6 E6 D6 B5 A5 F#5 G5 - - -",
                          "E2 E3 C2 C3 D2 D3 B1 B2 E2 E3 C2 C3 D2 D3 G2 -",
                          "E3+G3+B3 - - - C4+E4+G4 - - - D4+F#4+A4 - - - G3+B3+D4 - - -",
                          "C2 - C2 - C2 - C2 -", "C4 C4 C4 C4 C4 C4 C4 C4", bass_steps=2, bars=4),

        # ---- effects: one-shots of the interface and the game ----
        # A soft click: a quick falling blip with a breath of noise on its front.
        "ButtonTap": clip(0.77, tone("sine", [1600, 800], 0.06, adsr=[0.001, 0.035, 0, 0.015]),
                          tone("noise", 0, 0.02, highpass=3000, lowpass=8000, adsr=[0.0005, 0.01, 0, 0.005], volume=0.35)),
        "CloseBox": clip(0.59, tone("sine", [900, 380], 0.1, adsr=[0.002, 0.06, 0, 0.03], lowpass=2500),
                         tone("noise", 0, 0.03, lowpass=1500, adsr=[0.001, 0.015, 0, 0.01], volume=0.3)),
        # A bright coin chime: two FM bell strikes, B5 then E6, ringing in a small room.
        "GetCash": clip(0.52, tone("sine", 988, 0.09, fm=[3.5, 2.5], fmDecay=0.05, adsr=[0.001, 0.08, 0.2, 0.02]),
                        tone("sine", 1319, 0.6, start=0.08, fm=[3.5, 3], fmDecay=0.08, adsr=[0.001, 0.6, 0, 0.2]),
                        reverb=[0.22, 0.6]),
        # Setting a building alight: a whoosh opening up as the flames catch, over a falling growl.
        "BuildingCheck": clip(1.2, tone("noise", 0, 0.6, lowpass=[250, 3500], resonance=1.5, adsr=[0.08, 0.3, 0.4, 0.2]),
                              tone("saw", [160, 70], 0.5, lowpass=600, adsr=[0.01, 0.3, 0.3, 0.15], volume=0.5),
                              tone("crackle", 0, 0.6, start=0.1, density=60, highpass=1500, adsr=[0.05, 0.3, 0.3, 0.2],
                                   volume=0.6)),
        # The fire is out: a short fanfare and a bell.
        "BuildingFinish": clip(0.55, seq("triangle", "C5 E5 G5", 400, 2, detune=[8, 2], adsr=[0.005, 0.05, 0.7, 0.03]),
                               tone("triangle", [1046], 0.45, start=0.23, detune=[8, 2], adsr=[0.005, 0.2, 0.5, 0.2]),
                               tone("sine", 2093, 0.5, start=0.23, fm=[2, 1.5], fmDecay=0.1, adsr=[0.001, 0.3, 0, 0.15],
                                    volume=0.4),
                               reverb=[0.2, 0.8]),
        # Calling a truck: two quick horn blasts, high then low.
        "CallFirecar": clip(0.36, tone("square", [740, 760], 0.16, lowpass=2400, detune=[10, 2], adsr=[0.005, 0.04, 0.8, 0.03]),
                            tone("square", [587, 600], 0.22, start=0.18, lowpass=2400, detune=[10, 2],
                                 adsr=[0.005, 0.04, 0.8, 0.06])),
        "GetComeBack": clip(0.6, seq("triangle", "G4 C5 E5 G5 C6", 320, 2, detune=[6, 2], adsr=[0.005, 0.08, 0.6, 0.04]),
                            reverb=[0.2, 0.7]),
        "GetReward": clip(0.6, seq("square", "C5 G5 C6", 360, 2, lowpass=3000, adsr=[0.004, 0.06, 0.6, 0.03], volume=0.6),
                          tone("sine", 1568, 0.45, start=0.25, fm=[3, 2], fmDecay=0.1, adsr=[0.001, 0.3, 0, 0.15]),
                          reverb=[0.22, 0.7]),
        "NewStreet": clip(0.51, seq("triangle", "C5 D5 E5 G5 E5 G5 C6 - C6", 240, 2, detune=[6, 2],
                                    adsr=[0.005, 0.08, 0.6, 0.05]),
                          reverb=[0.22, 0.9]),
        "NextGuide": clip(0.45, tone("sine", [523, 784], 0.14, adsr=[0.005, 0.08, 0.4, 0.05], fm=[2, 0.6], fmDecay=0.05)),
        "OpenLootBox": clip(0.55, tone("noise", 0, 0.3, lowpass=[400, 4000], adsr=[0.01, 0.15, 0.2, 0.1], volume=0.5),
                            seq("triangle", "E5 G#5 B5 E6", 360, 2, start=0.15, detune=[8, 2], adsr=[0.005, 0.06, 0.6, 0.04]),
                            reverb=[0.2, 0.7]),
        "RewardWheel": clip(0.62, seq("square", "C5 E5 G5 C6 G5 C6", 320, 2, lowpass=3000, adsr=[0.004, 0.06, 0.6, 0.03],
                                     volume=0.7),
                            reverb=[0.2, 0.7]),
        # The wheel set going: a rising whirr.
        "StartSpin": clip(0.93, tone("saw", [180, 700], 0.5, lowpass=[600, 3000], adsr=[0.02, 0.3, 0.6, 0.15], volume=0.6),
                          tone("noise", 0, 0.5, highpass=[800, 4000], lowpass=12000, adsr=[0.05, 0.3, 0.3, 0.15], volume=0.3)),
        # An upgrade: a rising arpeggio with a sparkle on top.
        "UpgradeBuilding": clip(0.72, seq("triangle", "C5 E5 G5 C6 E6", 480, 2, detune=[8, 2], adsr=[0.004, 0.05, 0.6, 0.03]),
                                tone("sine", [1568, 3136], 0.25, start=0.3, fm=[2, 1], adsr=[0.005, 0.15, 0.2, 0.08],
                                     volume=0.4),
                                reverb=[0.2, 0.7]),
        "UpgradeFireman": clip(0.68, seq("square", "G4 C5 E5 G5", 440, 2, lowpass=2800, adsr=[0.004, 0.05, 0.6, 0.03],
                                        volume=0.6),
                               tone("triangle", 1046, 0.3, start=0.28, adsr=[0.005, 0.15, 0.3, 0.1]),
                               reverb=[0.2, 0.7]),
        "UpgradeManager": clip(0.72, seq("triangle", "D5 F#5 A5 D6", 440, 2, detune=[8, 2], adsr=[0.004, 0.05, 0.6, 0.03]),
                               reverb=[0.2, 0.7]),
        "UpgradeStar": clip(0.41, tone("sine", [1046, 2093], 0.25, fm=[2, 1.2], adsr=[0.005, 0.15, 0.4, 0.08]),
                            tone("sine", 2637, 0.35, start=0.2, fm=[3, 2], fmDecay=0.08, adsr=[0.001, 0.2, 0, 0.1],
                                 volume=0.6),
                            reverb=[0.22, 0.8]),
        "UseManager": clip(0.6, seq("triangle", "A4 C#5 E5", 320, 2, detune=[8, 2], adsr=[0.005, 0.06, 0.6, 0.04]),
                           reverb=[0.2, 0.6]),
        "XIncome": clip(0.75, tone("square", [440, 880], 0.3, lowpass=[800, 3000], adsr=[0.01, 0.1, 0.6, 0.08], volume=0.5),
                        seq("triangle", "A5 - A5 E6", 400, 2, start=0.3, detune=[8, 2], adsr=[0.004, 0.05, 0.6, 0.03]),
                        reverb=[0.2, 0.7]),
        # One tooth of the wheel's ratchet; the wheel plays it per peg, so it slows as the wheel does.
        "WheelTick": clip(0.85, tone("noise", 0, 0.03, highpass=1800, lowpass=6000, resonance=1.5,
                                     adsr=[0.0005, 0.012, 0, 0.008], volume=0.35),
                          tone("sine", [900, 500], 0.03, adsr=[0.0005, 0.015, 0, 0.008], volume=0.5)),

        # ---- the town: loops on the engine's spatial sources ----
        # A wailing siren, rising and falling once per loop.
        "Siren": clip(0.32, tone("square", [650, 1300, 650], 3.0, lowpass=2200, detune=[6, 2], adsr=[0, 0, 1, 0]), loop=True),
        # A diesel idling: a low filtered saw throbbing at the firing rate, and some rumble.
        "EngineHum": clip(0.6, tone("saw", 48, 2.0, lowpass=260, tremolo=[9, 0.35], detune=[15, 2], adsr=[0, 0, 1, 0]),
                          tone("noise", 0, 2.0, lowpass=180, adsr=[0, 0, 1, 0], volume=0.5), loop=True),
        # Water from a hose: bright noise that wavers a little.
        "WaterHiss": clip(0.35, tone("noise", 0, 3.0, highpass=1800, lowpass=8000, tremolo=[2.3, 0.25], adsr=[0, 0, 1, 0]),
                          loop=True),
        # A fire: pops and snaps over the roar of the flames.
        "FireCrackle": clip(0.65, tone("crackle", 0, 4.0, density=22, highpass=900, lowpass=11000, adsr=[0, 0, 1, 0]),
                            tone("noise", 0, 4.0, lowpass=350, tremolo=[0.7, 0.4], adsr=[0, 0, 1, 0], volume=0.5),
                            loop=True),
        # Onlookers cheering and clapping when their building is saved.
        "Cheer": clip(0.5, tone("noise", 0, 1.6, highpass=500, lowpass=2600, resonance=1.2, adsr=[0.15, 0.5, 0.55, 0.6]),
                      tone("sine", [300, 520, 460], 0.9, start=0.05, vibrato=[7, 0.6], lowpass=1500,
                           adsr=[0.05, 0.3, 0.5, 0.3], volume=0.22),
                      tone("sine", [380, 640, 560], 0.8, start=0.2, vibrato=[6, 0.8], adsr=[0.05, 0.3, 0.5, 0.3],
                           volume=0.18),
                      tone("crackle", 0, 1.5, start=0.25, density=45, highpass=1500, lowpass=6000,
                           adsr=[0.1, 0.5, 0.5, 0.5], volume=0.9),
                      reverb=[0.15, 0.6]),
        # The street: a far-off crowd's babble and traffic.
        "StreetMurmur": clip(0.5, tone("noise", 0, 6.0, highpass=300, lowpass=1100, tremolo=[0.35, 0.35], adsr=[0, 0, 1, 0]),
                             tone("noise", 0, 6.0, lowpass=140, tremolo=[0.15, 0.5], adsr=[0, 0, 1, 0], volume=0.7),
                             loop=True),
    }
    return {"sampleRate": 48000, "clips": c}
