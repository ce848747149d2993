#!/usr/bin/env python3
"""Writes city0_to_city1.json: a greedy player of the first city, fed with the state dump.

Each round replays the whole script so far in `firetown sim`, reads the final dump and adds
the next round's presses: claim a completed quest, place a free manager, make the upgrades the
open quests ask for, set the next building on fire with a truck per fireman, and tap each
hand-run building's cash when its cycle should be done. A cash tap that the bank truck's label
covers, or that comes a frame early, is dropped and the round replayed.

    tests/scripts/city0_player.py build/src/app/firetown
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BURN = [500, 1500, 4000, 9000, 18000, 32000, 55000, 90000, 150000]  # the first city's fire prices
L = "Canvas/Labels/City0/Label%d/"
P = "Canvas/Panels/BoxBuildingUpgrade/Window/"
ROUND = 30  # seconds of play per round


def tutorial_steps():
    steps = json.load(open(os.path.join(HERE, "tutorial_walkthrough.json")))["steps"]
    end = next(i for i, s in enumerate(steps) if s.get("click") == "Canvas/HUD/Settings/ButSound")
    return steps[:end]


def run(binary, steps, scratch):
    script = os.path.join(scratch, "player.json")
    while True:
        json.dump({"steps": steps + [{"dump": "end"}]}, open(script, "w"))
        r = subprocess.run([binary, "sim", "--content", os.path.join(ROOT, "content"), "--save",
                            os.path.join(scratch, "player.db"), "--fresh", "--seed", "1", "--clock", "1700000000",
                            "--script", script], capture_output=True, text=True)
        if r.returncode == 0:
            return json.loads(r.stdout.strip().splitlines()[-1])["state"]
        err = [line for line in r.stderr.splitlines() if "step " in line][-1]
        n = int(err.split("step ")[1].split(":")[0])
        press = steps[n - 1].get("click", "") if n <= len(steps) else ""
        if not press.endswith("ButEarn") or ("covered by" not in err and "is not shown" not in err):
            sys.exit(err)
        steps[n - 1] = {"frames": 2}


def round_steps(s):
    money = int(s["wallet"]["totalMoney"])
    open_q = [q for q in s["quests"] if q["city"] == 0 and not q["isDone"]][:3]
    bs = [b for b in s["buildings"] if b["city"]["index"] == 0]
    acts = []
    claimed = False
    for q in open_q:
        if q["currentValue"] >= q["targetValue"]:
            acts += [{"click": "Canvas/HUD/QuestPanel/Rows/QuestRow%d/Complete/ButClaim" % q["index"]}, {"frames": 2}]
            claimed = True
            break
    burning = any(b["buildState"] == "burnt" for b in bs)
    need = sum(max(0, b["numberFireman"] - b["numberFiremanRegister"]) for b in bs if b["buildState"] == "burnt")
    quests = [q["index"] for q in open_q]
    working = {b["idManager"] for b in bs}
    free = [m["idManager"] for m in s["managers"] if m["unlocked"] and m["idManager"] not in working]
    idle = sorted([b for b in bs if b["buildState"] == "light" and b["idManager"] < 0], key=lambda b: -int(b["income"]))
    spent = 0
    if free and idle:
        acts += [{"click": L % idle[0]["idBuilding"] + "EarnState"}, {"frames": 1},
                 {"click": P + "Manager/ButManagerEmpty"}, {"frames": 1},
                 {"click": "Canvas/Panels/BoxManagerList/Window/ShowList/Rows/Item%d" % free[0]}, {"frames": 1},
                 {"click": P + "ButClose"}, {"frames": 1}]
    elif 4 in quests and money > 3000 and not claimed:
        b = next(b for b in bs if b["idManager"] == 0)
        acts += [{"click": L % b["idBuilding"] + "EarnState"}, {"frames": 1}, {"click": P + "Manager/ButManagerFull"},
                 {"frames": 1}, {"click": "Canvas/Panels/BoxManagerUpgrade/Window/ButUpgrade"}, {"frames": 1},
                 {"click": "Canvas/Panels/BoxManagerUpgrade/Window/ButClose"}, {"frames": 1},
                 {"click": P + "ButClose"}, {"frames": 1}]
        spent = 1000
    elif 6 in quests and money > 6000:
        b = max([b for b in bs if b["buildState"] == "light"], key=lambda b: int(b["income"]))
        acts += [{"click": L % b["idBuilding"] + "EarnState"}, {"frames": 1}] + \
                [{"click": P + "ButUpgrade"}, {"frames": 1}] * 2 + [{"click": P + "ButClose"}, {"frames": 1}]
        spent = 3000
    calls = 0
    if not burning:
        clean = [b for b in bs if b["buildState"] == "clean"]
        if clean and money - spent >= BURN[clean[0]["idBuilding"]] + 200 * clean[0]["numberFireman"]:
            acts += [{"click": L % clean[0]["idBuilding"] + "ButFire"}, {"frames": 1}]
            calls = clean[0]["numberFireman"]
    else:
        calls = need
    for _ in range(calls):
        acts += [{"click": "Canvas/HUD/CallButton"}, {"frames": 1}, {"wait": 3.3}]

    manual = [b for b in bs if b["buildState"] == "light" and not b["record"]["isAuto"]]
    period = {b["idBuilding"]: b["record"]["totalTime"] for b in manual}
    due = {}
    for b in manual:
        left = 0.0 if b["label"]["butEarn"] else max(0.0, b["record"]["totalTime"] - b["record"]["running"])
        due[b["idBuilding"]] = (period[b["idBuilding"]] if b["label"]["butEarn"] else left) + 0.3
    t = 0.0
    while t < ROUND:
        acts.append({"wait": 1})
        t += 1 + 2 / 60
        for i in sorted(due):
            if due[i] <= t:
                acts.append({"click": L % i + "ButEarn"})
                t += 2 / 60
                due[i] = t + period[i] + 0.2
    return acts


def main():
    binary = os.path.abspath(sys.argv[1])
    scratch = os.path.join(ROOT, "build", "city0_player")
    os.makedirs(scratch, exist_ok=True)
    head = tutorial_steps()
    steps = list(head)
    while True:
        s = run(binary, steps, scratch)
        if s["panels"].get("boxNextLevel"):
            break
        steps += round_steps(s)
        print("%4.0f s: %s, %d/11 quests" % (s["time"]["seconds"], s["wallet"]["totalMoney"],
                                               sum(q["isDone"] for q in s["quests"] if q["city"] == 0)), flush=True)
    print("done; write the checks of the city change at the end by hand (see city0_to_city1.json)")
    json.dump({"steps": steps}, open(os.path.join(scratch, "city0_played.json"), "w"), indent=0)


if __name__ == "__main__":
    main()
