"""The roster patch: managers and their countries."""
from .tables import CLASS_ECONOMY, COUNTRIES, ROSTER
from .widgets import GM


def roster():
    managers = []
    for i, (name, cls, flag, skills) in enumerate(ROSTER):
        income, upgrade, star = CLASS_ECONOMY[cls]
        managers.append(dict(idManager=i, nameManager=name, iconHead="ManagerHead%d" % i,
                             iconFull="ManagerFull%d" % i, iconHeadNoBG="ManagerHeadNoBG%d" % i, level=1,
                             star=star, flag=flag, income=income, upgrade=upgrade, classType=cls,
                             listIdSkill=skills, unlocked=False))
    countries = [dict(nameCountry=n, iconCountry="Flag%d" % k) for k, (n, *_r) in enumerate(COUNTRIES)]
    return {"patches": [{"target": GM, "fields": {"listManager": managers, "listCountry": countries}}]}
