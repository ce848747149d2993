"""The economy and graph report printed on every run."""
from .tables import CITY_BUILDINGS, CITY_INFO, CITY_QUESTS, GAME


def economy_report():
    lines = []
    call = int(GAME["moneyCallFirecar"])
    for ci, rows in enumerate(CITY_BUILDINGS):
        total_cost = sum(b[2] + b[3] * call for b in rows)
        rate = sum(b[4] / b[5] for b in rows)
        lines.append("%s: %d buildings, all fires cost %s, level-1 income %.0f/s when all earn" %
                     (CITY_INFO[ci]["name"], len(rows), "{:,}".format(total_cost), rate))
    # A rough play of each city: the player collects by hand (70% of cycles), buys each fire
    # when affordable, and claims the money quests of restored buildings as they come (a
    # money reward pays 80 cycles of every earning building). No upgrades or managers, so
    # real play is faster.
    carried = 0.0
    for ci, rows in enumerate(CITY_BUILDINGS):
        money = int(GAME["startMoney"]) if ci == 0 else 0.0
        rate, t, cycle = carried, 0.0, 0.0
        money_after = set()
        for q in CITY_QUESTS[ci]:
            if q[4] == "Money" and q[1] == "ExtinguishFire" and isinstance(q[2], str):
                money_after.add(int(q[2][1:]))
            elif q[4] == "Money" and q[1] == "ExtinguishFire":
                money_after.add(q[3] - 1)
        for bi, b in enumerate(rows):
            cost = b[2] + b[3] * call
            if money < cost:
                wait = (cost - money) / max(rate, 1e-6)
                t += wait
                money += wait * rate
            money -= cost
            t += b[7] + 20  # the fire and the trucks' drive
            rate += 0.7 * b[4] / b[5]
            cycle += b[4]
            if bi in money_after:
                money += 80 * cycle
        lines.append("%s, hand-collected, no upgrades: about %.0f minutes" % (CITY_INFO[ci]["name"], t / 60))
        carried = rate * 0.5  # roughly the share of the last city's income that runs on its own
    return lines
