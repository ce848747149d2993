"""The tables a designer tunes: economy, cities, road grids, quests, roster, ads."""

# The economy. One row per building: name, kind of business, burn price, firemen needed,
# profit per cycle per level, cycle seconds at level 1, upgrade price per level, fire
# seconds. Each city is a step up: later cities cost and earn more.

GAME = dict(
    startMoney="10000",
    moneyCallFirecar="200",
    upgradeFireman="1000",
    timeXIncome=1800.0,       # the offer text promises 30 minutes
    costX2ComeBack=100,
    maxGoldReward=100, maxDiamondReward=40, maxUpgradeReward=20, maxWheelReward=10,
    costBlueBox=150, costGoldBox=75,
)

# The local ad network as the game ships: every load filled after a second, 15-second
# videos, interstitials closable after 5 s. Scripts change it with an "ads" step.
AD_NETWORK = dict(fillRate=1.0, loadSeconds=1.0, failPattern="", rewardedSeconds=15.0, interstitialSeconds=5.0)

CITY_BUILDINGS = [
    # City 0: the tutorial town. Building id 0 is the tutorial building, next to the station.
    [
        ("Corner Bakery", "Bakery_Management", 500, 2, 15, 5.0, 120, 8),
        ("Green Grocer", "Grocery_Management", 1500, 2, 27, 5.0, 350, 10),
        ("Noodle House", "Restaurant_Management", 4000, 3, 51, 5.0, 900, 12),
        ("Maple Pharmacy", "Pharmacy_Management", 9000, 3, 110, 5.5, 2000, 12),
        ("Toy Box", "ToyStore_Management", 18000, 3, 170, 5.5, 4000, 14),
        ("Snip & Style", "HairSalon_Management", 32000, 4, 260, 5.5, 7000, 15),
        ("Juice Bar", "Beverage_Management", 55000, 4, 430, 6.0, 12000, 16),
        ("Page Turner Library", "Library_Management", 90000, 4, 630, 6.0, 19000, 18),
        ("Maple Inn", "Hotel_Management", 150000, 5, 920, 6.0, 30000, 20),
    ],
    # City 1: the harbour.
    [
        ("Harbor Fish Market", "Food_Management", 160000, 4, 1700, 5.0, 45000, 18),
        ("Sailor's Cafe", "Restaurant_Management", 260000, 4, 2600, 5.0, 80000, 18),
        ("Dockside Supermarket", "Supermarket_Management", 480000, 4, 4200, 5.0, 140000, 20),
        ("Harbor Clinic", "Hospital_Management", 840000, 5, 7400, 5.5, 250000, 20),
        ("Pearl Jewelers", "Jewelery_Management", 1380000, 5, 11000, 5.5, 420000, 22),
        ("Beach Sports", "Sports_Management", 2280000, 5, 15000, 5.5, 700000, 22),
        ("Seaview Hotel", "Hotel_Management", 3700000, 5, 22000, 5.5, 1200000, 24),
        ("Coral Cosmetics", "Cosmetic_Management", 6000000, 6, 35000, 6.0, 1900000, 24),
        ("Harbor Savings Bank", "Bank_Management", 9600000, 6, 50000, 6.0, 3000000, 26),
        ("Maritime School", "School_Management", 15000000, 6, 72000, 6.0, 4800000, 26),
    ],
    # City 2: downtown.
    [
        ("Metro Deli", "Food_Management", 22500000, 5, 290000, 5.0, 16000000, 24),
        ("Uptown Market", "Supermarket_Management", 37500000, 5, 450000, 5.0, 27000000, 24),
        ("Velvet Boutique", "Fashion_Management", 60000000, 5, 650000, 5.0, 44000000, 26),
        ("Skyline Pharmacy", "Pharmacy_Management", 100000000, 6, 1100000, 5.5, 72000000, 26),
        ("Glow Beauty Bar", "Cosmetic_Management", 160000000, 6, 1600000, 5.5, 120000000, 28),
        ("Diamond Row Jewels", "Jewelery_Management", 260000000, 6, 2300000, 5.5, 190000000, 28),
        ("City Arena Sports", "Sports_Management", 425000000, 6, 3400000, 5.5, 310000000, 30),
        ("Central Library", "Library_Management", 700000000, 7, 4900000, 5.5, 500000000, 30),
        ("Grand Plaza Hotel", "Hotel_Management", 1150000000, 7, 8000000, 6.0, 820000000, 32),
        ("First City Bank", "Bank_Management", 1900000000, 7, 12000000, 6.0, 1400000000, 32),
        ("St. Mercy Hospital", "Hospital_Management", 3100000000, 8, 18000000, 6.0, 2200000000, 34),
    ],
    # City 3: the airport quarter.
    [
        ("Duty Free Boutique", "Fashion_Management", 5000000000, 6, 71000000, 5.0, 3600000000, 44),
        ("Runway Diner", "Restaurant_Management", 7200000000, 6, 95000000, 5.0, 5200000000, 44),
        ("Cargo Market", "Supermarket_Management", 10500000000, 6, 130000000, 5.0, 7600000000, 47),
        ("Terminal Pharmacy", "Pharmacy_Management", 15200000000, 6, 190000000, 5.5, 11000000000, 47),
        ("Pilot Academy", "School_Management", 22100000000, 7, 250000000, 5.5, 16000000000, 49),
        ("Hangar Sports Club", "Sports_Management", 32000000000, 7, 330000000, 5.5, 23000000000, 49),
        ("Jet Lounge Bar", "Beverage_Management", 46500000000, 7, 450000000, 5.5, 33000000000, 52),
        ("Skyport Hotel", "Hotel_Management", 67400000000, 7, 610000000, 5.5, 49000000000, 52),
        ("Aviator Jewels", "Jewelery_Management", 97700000000, 8, 830000000, 5.5, 70000000000, 55),
        ("Propeller Toys", "ToyStore_Management", 141700000000, 8, 1200000000, 6.0, 100000000000, 55),
        ("Global Exchange Bank", "Bank_Management", 205400000000, 8, 1700000000, 6.0, 150000000000, 57),
        ("Airport Medical Center", "Hospital_Management", 297900000000, 8, 2300000000, 6.0, 210000000000, 57),
    ],
]
BUILDING_ID_BASE = [0, 10, 20, 40]

CITY_INFO = [
    dict(obj="City0", name="Maple Street", badge="Badge0", ground="#7DBA5A"),
    dict(obj="City1", name="Harbor Bay", badge="Badge1", ground="#8CC7B5"),
    dict(obj="City2", name="Downtown Heights", badge="Badge2", ground="#A9A9B8"),
    dict(obj="City3", name="Airport Quarter", badge="Badge3", ground="#B9C9A0"),
]

# Road grids: columns, rows, spacing; one-way rows and columns ("east"/"west", "north"/
# "south"); the building sites as (edge kind, row, col, side) and the station's edge.
CITY_ROADS = [
    dict(cols=4, rows=4, sp=14.0, oneway_rows={1: "east", 2: "west"}, oneway_cols={},
         station=("h", 0, 1, -1), exit=("east", 3),
         sites=[("h", 1, 1, 1), ("h", 0, 0, 1), ("v", 1, 2, 1), ("h", 2, 0, -1), ("v", 0, 0, -1),
                ("h", 3, 2, 1), ("v", 2, 3, 1), ("h", 3, 0, 1), ("v", 1, 0, -1)]),
    dict(cols=5, rows=4, sp=14.0, oneway_rows={1: "west", 2: "east"}, oneway_cols={2: "north"},
         station=("h", 0, 2, -1), exit=("north", 4),
         sites=[("h", 1, 1, 1), ("h", 0, 0, 1), ("h", 0, 3, 1), ("v", 0, 1, 1), ("h", 2, 2, -1),
                ("v", 0, 4, 1), ("h", 3, 0, 1), ("h", 3, 3, 1), ("v", 2, 0, -1), ("v", 1, 3, 1)]),
    dict(cols=5, rows=5, sp=14.0, oneway_rows={1: "east", 3: "west"}, oneway_cols={1: "south", 3: "north"},
         station=("h", 0, 2, -1), exit=("west", 4),
         sites=[("h", 1, 1, 1), ("h", 0, 0, 1), ("h", 0, 3, 1), ("v", 1, 2, 1), ("h", 2, 0, -1),
                ("v", 0, 4, 1), ("h", 4, 0, 1), ("h", 4, 3, 1), ("v", 3, 0, -1), ("v", 2, 4, 1),
                ("h", 3, 1, 1)]),
    dict(cols=6, rows=5, sp=14.0, oneway_rows={1: "west", 3: "east"}, oneway_cols={2: "north", 4: "south"},
         station=("h", 0, 2, -1), exit=("east", 2),
         sites=[("h", 1, 2, 1), ("h", 0, 0, 1), ("h", 0, 4, 1), ("v", 1, 1, 1), ("h", 2, 3, -1),
                ("v", 0, 5, 1), ("h", 4, 0, 1), ("h", 4, 3, 1), ("v", 3, 0, -1), ("v", 2, 5, 1),
                ("h", 3, 1, 1), ("h", 4, 4, -1)]),
]

# Quests per city: (text, TypeQuest, building index in the city or -1 / manager id, target,
# TypeReward, reward value, manager index for a manager reward).
CITY_QUESTS = [
    [
        ("Set the Corner Bakery on fire", "BurningBuilding", "b0", 1, "Manager", 1, 0),
        ("Call 6 fire trucks", "CallFiretruck", -1, 6, "Gold", 100, 0),
        ("Put out the fire at the Corner Bakery", "ExtinguishFire", "b0", 1, "Money", 0, 0),
        ("Put a manager in charge", "UseManager", -1, 1, "Diamond", 10, 0),
        ("Upgrade managers 2 times", "UpgradeManager", -1, 2, "Wheel", 1, 0),
        ("Restore the Noodle House", "ExtinguishFire", "b2", 1, "Money", 0, 0),
        ("Upgrade buildings 10 times", "UpgradeBuilding", -1, 10, "Gold", 100, 0),
        ("Earn $25K", "CollectMoney", -1, 25000, "Manager", 1, 1),
        ("Burn down 6 buildings", "BurningBuilding", -1, 6, "Wheel", 2, 0),
        ("Put out 9 fires", "ExtinguishFire", -1, 9, "Diamond", 20, 0),
        ("Earn $300K", "CollectMoney", -1, 300000, "Money", 0, 0),
    ],
    [
        ("Burn the Harbor Fish Market", "BurningBuilding", "b0", 1, "Manager", 1, 8),
        ("Call 20 fire trucks", "CallFiretruck", -1, 20, "Gold", 60, 0),
        ("Put out 3 harbour fires", "ExtinguishFire", -1, 3, "Money", 0, 0),
        ("Upgrade the Sailor's Cafe 5 times", "UpgradeBuilding", "b1", 5, "Diamond", 15, 0),
        ("Place 3 managers", "UseManager", -1, 3, "Wheel", 2, 0),
        ("Win 50 gold from boxes or the wheel", "CollectGold", -1, 50, "Manager", 1, 2),
        ("Upgrade managers 8 times", "UpgradeManager", -1, 8, "Gold", 80, 0),
        ("Earn $5M", "CollectMoney", -1, 5000000, "Money", 0, 0),
        ("Win 10 diamonds from boxes or the wheel", "CollectDiamond", -1, 10, "Manager", 1, 14),
        ("Put out 10 fires", "ExtinguishFire", -1, 10, "Diamond", 25, 0),
        ("Upgrade buildings 25 times", "UpgradeBuilding", -1, 25, "Wheel", 3, 0),
    ],
    [
        ("Burn the Metro Deli", "BurningBuilding", "b0", 1, "Manager", 1, 9),
        ("Call 40 fire trucks", "CallFiretruck", -1, 40, "Gold", 100, 0),
        ("Put out 4 downtown fires", "ExtinguishFire", -1, 4, "Money", 0, 0),
        ("Win 100 gold from boxes or the wheel", "CollectGold", -1, 100, "Diamond", 30, 0),
        ("Place 5 managers", "UseManager", -1, 5, "Wheel", 3, 0),
        ("Upgrade managers 15 times", "UpgradeManager", -1, 15, "Manager", 1, 18),
        ("Win 30 diamonds from boxes or the wheel", "CollectDiamond", -1, 30, "Gold", 150, 0),
        ("Upgrade the Metro Deli 8 times", "UpgradeBuilding", "b0", 8, "Money", 0, 0),
        ("Earn $1B", "CollectMoney", -1, 1000000000, "Manager", 1, 19),
        ("Put out 11 fires", "ExtinguishFire", -1, 11, "Diamond", 40, 0),
        ("Earn $10B", "CollectMoney", -1, 10000000000, "Wheel", 5, 0),
    ],
    [
        ("Burn the Duty Free Boutique", "BurningBuilding", "b0", 1, "Manager", 1, 15),
        ("Call 60 fire trucks", "CallFiretruck", -1, 60, "Gold", 150, 0),
        ("Put out 4 fires at the airport", "ExtinguishFire", -1, 4, "Money", 0, 0),
        ("Place 6 managers", "UseManager", -1, 6, "Diamond", 40, 0),
        ("Win 200 gold from boxes or the wheel", "CollectGold", -1, 200, "Wheel", 4, 0),
        ("Upgrade managers 25 times", "UpgradeManager", -1, 25, "Manager", 1, 17),
        ("Upgrade the Runway Diner 8 times", "UpgradeBuilding", "b1", 8, "Money", 0, 0),
        ("Win 60 diamonds from boxes or the wheel", "CollectDiamond", -1, 60, "Gold", 250, 0),
        ("Set 10 buildings on fire", "BurningBuilding", -1, 10, "Manager", 2, 19),
        ("Earn $500B", "CollectMoney", -1, 500000000000, "Diamond", 60, 0),
        ("Put out 12 fires", "ExtinguishFire", -1, 12, "Wheel", 6, 0),
    ],
]

QUEST_ICON = {
    "CollectMoney": "QuestMoney", "CollectGold": "QuestGold", "CollectDiamond": "QuestDiamond",
    "CallFiretruck": "QuestTruck", "BurningBuilding": "QuestFire", "ExtinguishFire": "QuestWater",
    "UpgradeBuilding": "QuestUpgrade", "UseManager": "QuestManager", "UpgradeManager": "QuestStar",
}

# The roster: name, class, country index, skills. Income and upgrade prices per level come
# from the class; stars at start too.
COUNTRIES = [
    ("Canada", ["#D52B1E", "#FFFFFF", "#D52B1E"], "v", "✚"),
    ("Brazil", ["#009C3B"], "h", "◆"),
    ("Japan", ["#FFFFFF"], "h", "●"),
    ("Kenya", ["#000000", "#BB0000", "#006600"], "h", None),
    ("France", ["#0055A4", "#FFFFFF", "#EF4135"], "v", None),
    ("India", ["#FF9933", "#FFFFFF", "#138808"], "h", None),
    ("Mexico", ["#006847", "#FFFFFF", "#CE1126"], "v", None),
    ("Norway", ["#BA0C2F"], "h", "✚"),
    ("Australia", ["#012169"], "h", "★"),
    ("Italy", ["#009246", "#FFFFFF", "#CE2B37"], "v", None),
]

CLASS_ECONOMY = {
    # income per level, upgrade price per level, stars at start
    "Normal": ("40", "400", 1),
    "Rare": ("150", "1500", 1),
    "Epic": ("600", "6000", 2),
    "Legendary": ("2500", "30000", 3),
}

ROSTER = [
    ("Ava Brooks", "Normal", 0, ["Bakery_Management", "Food_Management"]),
    ("Tomas Silva", "Normal", 1, ["Grocery_Management", "Supermarket_Management"]),
    ("Yuki Tanaka", "Normal", 2, ["Restaurant_Management", "Beverage_Management"]),
    ("Amani Otieno", "Normal", 3, ["Pharmacy_Management", "Hospital_Management"]),
    ("Claire Dubois", "Normal", 4, ["Fashion_Management", "Cosmetic_Management"]),
    ("Ravi Mehta", "Normal", 5, ["ToyStore_Management", "School_Management"]),
    ("Lucia Ramos", "Normal", 6, ["HairSalon_Management", "Cosmetic_Management"]),
    ("Erik Larsen", "Normal", 7, ["Sports_Management", "Beverage_Management"]),
    ("Mia Harper", "Rare", 8, ["Hotel_Management", "Restaurant_Management"]),
    ("Marco Bellini", "Rare", 9, ["Food_Management", "Bakery_Management", "Restaurant_Management"]),
    ("Hana Sato", "Rare", 2, ["Library_Management", "School_Management"]),
    ("Noah Tremblay", "Rare", 0, ["Bank_Management", "Jewelery_Management"]),
    ("Sofia Costa", "Rare", 1, ["Supermarket_Management", "Grocery_Management"]),
    ("Priya Nair", "Rare", 5, ["Hospital_Management", "Pharmacy_Management"]),
    ("Jack Wilson", "Epic", 8, ["Sports_Management", "Hotel_Management", "Bank_Management"]),
    ("Ingrid Berg", "Epic", 7, ["Jewelery_Management", "Fashion_Management"]),
    ("Diego Herrera", "Epic", 6, ["Restaurant_Management", "Food_Management", "Beverage_Management"]),
    ("Zawadi Kamau", "Epic", 3, ["School_Management", "Library_Management", "Hospital_Management"]),
    ("Celeste Laurent", "Legendary", 4, ["Hotel_Management", "Jewelery_Management", "Fashion_Management", "Cosmetic_Management"]),
    ("Giovanni Russo", "Legendary", 9, ["Bank_Management", "Supermarket_Management", "Hotel_Management", "Restaurant_Management"]),
]

SKIN_TONES = ["#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#FFDBAC", "#D9A066"]
HAIR = ["#2C1B10", "#5A3825", "#A0522D", "#E6BE8A", "#1B1B1B", "#B55239", "#707070"]
CLASS_COLOR = {"Normal": "#8FA3B8", "Rare": "#3C8DDE", "Epic": "#A14FE0", "Legendary": "#F2A900"}
