"""Templates: firemen, effects and the badge instanced while the game runs."""
from .scene import comp, obj
from .widgets import FONT_BIG, WHITE, image, node, rt, text
from .cities import ANIM_FIREMAN
from .labels import building_label_template


def templates():
    firemen = []
    for k, (name, color) in enumerate([("FiremanA", "#E63946"), ("FiremanB", "#F4A261"), ("FiremanC", "#2A9D8F")]):
        T = "Templates/" + name
        firemen.append(obj(name, [comp("Animator", clips=ANIM_FIREMAN, defaultClip="Run"),
                                  comp("FireManManager", waterGun=T + "/WaterGun", myAni=T + "#Animator",
                                       effectDestroy="Templates/EffectPoof")],
                           [obj("Body", pos=(0, 0.9, 0), scale=(0.7, 1.8, 0.7)),
                            obj("Helmet", pos=(0, 1.9, 0), scale=(0.8, 0.35, 0.8)),
                            obj("WaterGun", active=False, pos=(0, 1.2, 0.6), children=[
                                obj("Jet", pos=(0, 0.3, 2.0), scale=(0.25, 0.25, 4.0))])]))
    earn = node("EffectEarnMoney", rt(0.5, 0.5, 0, 0, 200, 60, 0.5, 0), text("+$", FONT_BIG, "#FFE066"),
                comp("Animator", clips=[dict(name="Rise", length=1.0, speed=1.0, loop=False)], defaultClip="Rise"),
                comp("DisableMe"))
    # The white puff a fireman or a walker vanishes in: a one-off ring of cloud that swells and fades.
    poof = obj("EffectPoof", [comp("Animator", clips=[dict(name="Puff", length=0.8, speed=1.0, loop=False)],
                                   defaultClip="Puff"),
                              comp("ParticleEmitter", kind="poof", count=10, size=1.3, spread=0.9, duration=0.8)],
               [obj("Cloud", pos=(0, 1, 0), scale=(1.5, 1.5, 1.5))])
    badge = node("Badge", rt(0.5, 0.5, 0, 0, 220, 220), image("Badge0", WHITE, False),
                 comp("Animator", clips=[dict(name="Show", length=0.8, speed=1.0, loop=False),
                                         dict(name="Hide", length=0.5, speed=1.0, loop=False)], defaultClip="Show"),
                 comp("ShowBadgeEffect", pointMe="Templates/Badge#RectTransform",
                      pointTarget="Canvas/HUD/CityTitle/IconBadge#RectTransform",
                      iconBadge="Templates/Badge#Image", speedMove=700.0))
    return obj("Templates", children=[building_label_template()] + firemen + [earn, poof, badge], active=False)
